/*
 * Feeds the kit's countdown with this table's texts, sounds and callbacks, and runs the 3-2-1
 * pop-up from its ticks. START_TIMER clears what an earlier countdown left on screen, then hands
 * over to StartTimer; from there each betting tick reaches Last3Sec_POP. The callbacks capture
 * nothing and find the objects through Inst, so they do nothing once those are gone.
 */
#include "games/roulette/rl_timer.h"

#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/json/value.h"
#include "platform/tween/tween.h"

Roullate_Timer::Roullate_Timer()
    : Named({.counting = [](float v) { return jv::ShortestFloat(v); },
             .over = "0",
             .closingBelow = 6,
             .closing = {rl_sfx::Closing, true},
             .closed =
                 [] {
                     // The empty screen name is not "sb", so this plays the stop banner.
                     if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "");
                 },
             .ticked =
                 [](float left) {
                     if (Roullate_Timer::Inst) Roullate_Timer::Inst->Last3Sec_POP(left);
                 }}) {}

void Roullate_Timer::Awake() {
    Named::Awake();
    TXT_Timer_Counter = TXT_Timer_Counter_Pro;
}

void Roullate_Timer::SetStatus(const std::string& status) {
    if (Txt_Timer_Status) Txt_Timer_Status->Txt().text = status;
}

void Roullate_Timer::START_TIMER(float seconds, const std::string& type) {
    _TimerType = type;
    if (Obj_Last3Sec) {
        tv::Tweens().KillTarget(Obj_Last3Sec);
        Obj_Last3Sec->Hide();
    }
    // A hide still pending from the previous countdown would otherwise cut off a pop-up of the new
    // one.
    CancelInvoke("HideLast3Sec");
    TXT_Timer_Counter = TXT_Timer_Counter_Pro;
    // Only "M" makes a betting countdown; any other type just counts.
    StartTimer(seconds, type == "M");
}

// After every tick of a betting countdown. The last three seconds pop up one
// by one, each hidden again a second later; a finished countdown hides it.
void Roullate_Timer::Last3Sec_POP(float left) {
    if (!Obj_Last3Sec) return;
    if (left <= 0 && !IsInvoking("Tick")) {
        tv::Tweens().KillTarget(Obj_Last3Sec);
        Obj_Last3Sec->Hide();
        return;
    }
    // With 4 left nothing pops up; with 3 the label reads "3".
    if (!(left > 0 && left <= 3)) return;
    CancelInvoke("HideLast3Sec");  // the previous second's, due now too
    if (Tmp_Last3Sec) Tmp_Last3Sec->Txt().text = jv::ShortestFloat(left);
    tv::Tweens().KillTarget(Obj_Last3Sec);
    tv::Tweens().Scale(Obj_Last3Sec, {1, 1}, 0.5f)->SetEase(tv::Ease::OutExpo);
    Invoke("HideLast3Sec", 1.0, [this] {
        if (!Obj_Last3Sec) return;
        tv::Tweens().KillTarget(Obj_Last3Sec);
        Obj_Last3Sec->Hide();
    });
}
