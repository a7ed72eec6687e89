#pragma once
// The lobby scene "Dashboard" (build position 2).
#include "platform/scene/node.h"

void BuildDashboardScene(tv::Node& root);

// Parts of the lobby built by their own layouts.
void BuildSettingsScreen(tv::Node& root);
void BuildExitPopup(tv::Node& root);
