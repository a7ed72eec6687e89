#pragma once
// The lobby scene "Dashboard" (build position 2).
#include <functional>
#include <vector>

#include "platform/scene/node.h"

class DashboardManager;

void BuildDashboardScene(tv::Node& root);

// Code outside the lobby that adds its own objects to every lobby scene (the
// game packages: their alert and loading panel, the tiles' download hooks)
// registers here once; each runs after the lobby is laid out and before any
// of its objects starts, with the scene root and the lobby's manager, whose
// Addrasable_Scene_List holds the game tiles.
using LobbyExtension = std::function<void(tv::Node& root, DashboardManager& lobby)>;
std::vector<LobbyExtension>& LobbyExtensions();

// Parts of the lobby built by their own layouts.
void BuildSettingsScreen(tv::Node& root);
void BuildExitPopup(tv::Node& root);
