#pragma once
// The modules of the lobby layer: the splash, login and lobby scenes and the
// lobby's screens. The app registers each of them.
#include "platform/scene/node.h"
#include "session/modules.h"

namespace lobby {

modules::Scene SplashModule();     // "Splace", build position 0
modules::Scene LoginModule();      // "Login", 1
modules::Scene DashboardModule();  // "Dashboard", 2
modules::Screen SettingsModule();
modules::Screen ExitModule();

}  // namespace lobby

// Scene and screen layouts (each in its own *_layout.cpp).
void BuildSplashScene(tv::Node& root);
void BuildLoginScene(tv::Node& root);
void BuildDashboardScene(tv::Node& root);
void BuildSettingsScreen(tv::Node& root);
void BuildExitPopup(tv::Node& root);
