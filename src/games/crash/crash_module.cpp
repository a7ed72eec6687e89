#include "games/crash/crash_module.h"

#include "games/crash/crash_controller.h"
#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_layout.h"
#include "games/crash/crash_manager.h"
#include "session/state.h"

namespace crash {

modules::Scene Module() {
    using modules::Call;
    modules::Scene s;
    s.name = "Crash";
    s.buildIndex = 5;
    s.build = BuildCrashScene;
    s.title = "Crash";
    s.gameType = "crash_game";
    s.packageKey = "crash";
    s.tile = {5, "Tile_Crash", "lobby/tile_crash.svg"};
    s.routes = {
        {"CRASH_GAME_INFO", Call(&Crash_Manager::CRASH_GAME_INFO)},
        {"CRASH_INIT_GAME", Call(&Crash_Manager::INIT_GAME)},
        {"CRASH_GAME_TIMER_START", Call(&Crash_Manager::GAME_TIMER_START)},
        {"CRASH_PLAN_START", Call(&Crash_Manager::CRASH_PLAN_START)},
        {"CRASH_PLAN_CRASH", Call(&Crash_Manager::CRASH_PLAN_CRASH)},
        // A refused bet is taken back from the panel after the toast.
        {"CRASH_CASH_IN", Call(&Crash_Manager::CRASH_CASH_IN), Call(&Crash_Manager::CRASH_CASH_IN_REFUSED)},
        {"CRASH_CASH_OUT", Call<Crash_Manager>(&Crash_Manager::CRASH_CASH_OUT)},
        {"CRASH_USER_CASH_OUT", Call(&Crash_Manager::CRASH_USER_CASH_OUT)},
        {"CRASH_AUTO_REMOVE", Call(&Crash_Manager::CRASH_AUTO_REMOVE)},
        {"CRASH_RESULT_HISTORY", Call(&Crash_Full_HistoryManager::SET_DATA)},
    };
    // The wallet the crash screen shows and checks chips against.
    s.showsWallet = true;
    s.showWallet = [](bool hadTotal) {
        if (hadTotal && CrashController::Instance && GS::Inst)
            CrashController::Instance->currencyValue = GS::Inst->_userData.Chips;
    };
    s.clearHub = Crash_EventSetup::CLEAR_EVENT_DATA;
    return s;
}

}  // namespace crash
