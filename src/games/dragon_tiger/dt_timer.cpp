#include "games/dragon_tiger/dt_timer.h"

#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"

namespace {
gamekit::CountdownPolicy Policy() {
    gamekit::CountdownPolicy p;
    p.counting = [](float v) { return "Start Betting : " + jv::ShortestFloat(v) + "s"; };
    p.over = "Free Time";
    p.closingBelow = 4;
    p.closing = {dt_sfx::Closing, true};
    p.closed = [] {
        if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "");
    };
    return p;
}
}  // namespace

DT_Timer::DT_Timer() : Named(Policy()) {}
