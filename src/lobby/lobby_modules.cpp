/*
 * Describes the splash, login and lobby scenes, at build positions 0, 1 and 2, and the settings
 * and exit screens as records that pair a name with its layout function.
 */
#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby.h"

namespace lobby {

modules::Scene SplashModule() { return {.name = modules::kSplash, .buildIndex = 0, .build = BuildSplashScene}; }

modules::Scene LoginModule() { return {.name = modules::kLogin, .buildIndex = 1, .build = BuildLoginScene}; }

modules::Scene DashboardModule() {
    return {.name = modules::kLobby,
            .buildIndex = 2,
            .build = BuildDashboardScene,
            // The header shows the whole record again.
            .showsWallet = true,
            .showWallet = [](bool) {
                // Inst is null while no lobby exists; nothing is lost, since Start reads the
                // record afresh.
                if (DashboardManager::Inst) DashboardManager::Inst->SET_DASHBOARD_DATA();
            }};
}

modules::Screen SettingsModule() { return {"Settings", BuildSettingsScreen, {}}; }
modules::Screen ExitModule() { return {"Exit", BuildExitPopup, {}}; }

}  // namespace lobby
