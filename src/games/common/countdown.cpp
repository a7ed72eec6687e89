/*
 * Counts seconds down on a label through a repeating invoke, with the policy's functions supplying
 * texts and effects. StartTimer sets the state and schedules Tick, which cancels itself once it
 * finds no time left. From 2, the label shows 2, 1 and 0, and the third tick shows the "over"
 * text.
 */
#include "games/common/countdown.h"

#include "platform/json/value.h"

namespace gamekit {

namespace {
constexpr const char* kTick = "Tick";
}  // namespace

Countdown::Countdown(CountdownPolicy policy) : policy_(std::move(policy)) {
    if (!policy_.counting) policy_.counting = [](float v) { return jv::ShortestFloat(v); };
}

void Countdown::Show(const std::string& text) {
    if (TXT_Timer_Counter) TXT_Timer_Counter->Txt().text = text;
}

void Countdown::ShowFreeTime() { Show(policy_.over); }

void Countdown::StartTimer(float seconds, bool betting) {
    CancelInvoke(kTick);
    Last3Sec = false;
    betting_ = betting;
    TimerCountEndAmount = seconds;
    Show(policy_.counting(seconds));
    InvokeRepeating(kTick, 1.0, 1.0, [this] { Tick(); });
}

void Countdown::Tick() {
    // Written as a negation so that a NaN also stops the countdown.
    if (!(TimerCountEndAmount > 0)) {
        ShowFreeTime();
        CancelInvoke(kTick);
        if (betting_ && policy_.ticked) policy_.ticked(TimerCountEndAmount);
        return;
    }
    TimerCountEndAmount -= 1;
    Show(policy_.counting(TimerCountEndAmount));
    if (!betting_) return;
    // The flag keeps the sound to one start per countdown; StartTimer clears it.
    if (!Last3Sec && TimerCountEndAmount < policy_.closingBelow) {
        Last3Sec = true;
        policy_.closing.Play();
    }
    if (TimerCountEndAmount < 1) {
        if (SoundManager::Inst) SoundManager::Inst->StopOTHER_SFX();
        if (policy_.closed) policy_.closed();
    }
    if (policy_.ticked) policy_.ticked(TimerCountEndAmount);
}

}  // namespace gamekit
