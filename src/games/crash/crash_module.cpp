/*
 * Describes the Crash scene to the client as a single value: how to build it, which handler
 * receives which server event, and how its wallet, hub and lobby tile are tied in.
 */
#include "games/crash/crash_module.h"

#include "games/crash/crash_controller.h"
#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_layout.h"
#include "games/crash/crash_manager.h"

namespace crash {

modules::Scene Module() {
    using modules::Call;
    // Event names are matched to handler methods here, so a new server event needs its own entry.
    // CRASH_CASH_OUT names its class explicitly because that method is overloaded for Json and
    // float. CRASH_RESULT_HISTORY goes to the full-history behaviour rather than to Crash_Manager.
    return {
        .name = "Crash",
        .buildIndex = 5,
        .build = BuildCrashScene,
        .routes =
            {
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
            },
        // The wallet the crash screen shows and checks chips against.
        .showsWallet = true,
        .showWallet = modules::ShowBalance([](double balance) {
            // A balance that arrives while no controller exists is not kept here.
            if (CrashController::Instance) CrashController::Instance->currencyValue = balance;
        }),
        .clearHub = Crash_EventSetup::CLEAR_EVENT_DATA,
        .title = "Crash",
        .gameType = "crash_game",
        .packageKey = "crash",
        .tile = {5, "Tile_Crash", "lobby/tile_crash.svg"},
    };
}

}  // namespace crash
