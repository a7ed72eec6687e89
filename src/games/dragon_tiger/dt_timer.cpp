/*
 * Supplies the kit's countdown with this table's label text, closing sound and closing action.
 */
#include "games/dragon_tiger/dt_timer.h"

#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"

DT_Timer::DT_Timer()
    : Named({.counting = [](float v) { return "Start Betting : " + jv::ShortestFloat(v) + "s"; },
             .closing = {dt_sfx::Closing, true},
             .closed =
                 [] {
                     // The 0 has no effect, because NEW_ROUND_START_STOP discards its action
                     // number.
                     if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "");
                 }}) {}
