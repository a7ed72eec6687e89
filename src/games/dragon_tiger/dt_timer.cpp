#include "games/dragon_tiger/dt_timer.h"

#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"

DT_Timer* DT_Timer::Inst = nullptr;

namespace {
constexpr const char* kTick = "Tick";
std::string Counting(float v) { return "Start Betting : " + jv::ShortestFloat(v) + "s"; }
}  // namespace

DT_Timer::~DT_Timer() {
    if (Inst == this) Inst = nullptr;
}

void DT_Timer::Awake() { Inst = this; }

void DT_Timer::Show(const std::string& text) {
    if (TXT_Timer_Counter) TXT_Timer_Counter->Txt().text = text;
}

void DT_Timer::ShowFreeTime() { Show("Free Time"); }

void DT_Timer::StartTimer(float seconds) {
    CancelInvoke(kTick);
    Last3Sec = false;
    TimerCountEndAmount = seconds;
    Show(Counting(seconds));
    InvokeRepeating(kTick, 1.0, 1.0, [this] { Tick(); });
}

void DT_Timer::Tick() {
    if (!(TimerCountEndAmount > 0)) {
        ShowFreeTime();
        CancelInvoke(kTick);
        return;
    }
    TimerCountEndAmount -= 1;
    Show(Counting(TimerCountEndAmount));
    if (!Last3Sec && TimerCountEndAmount < 4) {
        Last3Sec = true;
        DT_PlaySFX_Others(7);
    }
    if (TimerCountEndAmount < 1) {
        if (DT_SoundManager::Inst) DT_SoundManager::Inst->StopOTHER_SFX();
        if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "");
    }
}
