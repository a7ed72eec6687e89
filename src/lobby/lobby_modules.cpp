#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby.h"

namespace lobby {

modules::Scene SplashModule() {
    modules::Scene s;
    s.name = modules::kSplash;
    s.buildIndex = 0;
    s.build = BuildSplashScene;
    return s;
}

modules::Scene LoginModule() {
    modules::Scene s;
    s.name = modules::kLogin;
    s.buildIndex = 1;
    s.build = BuildLoginScene;
    return s;
}

modules::Scene DashboardModule() {
    modules::Scene s;
    s.name = modules::kLobby;
    s.buildIndex = 2;
    s.build = BuildDashboardScene;
    // The header shows the whole record again.
    s.showsWallet = true;
    s.showWallet = [](bool) {
        if (DashboardManager::Inst) DashboardManager::Inst->SET_DASHBOARD_DATA();
    };
    return s;
}

modules::Screen SettingsModule() { return {"Settings", BuildSettingsScreen, {}}; }
modules::Screen ExitModule() { return {"Exit", BuildExitPopup, {}}; }

}  // namespace lobby
