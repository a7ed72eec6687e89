#pragma once
// Every module of the client, registered once before the session starts.
// The tests register the same records (tests/support/modules.h).
#include <vector>

#include "session/modules.h"

namespace app {

// The splash, login and lobby scenes and the lobby's screens.
void RegisterLobbyModules();
// The games' records, in the lobby's order of registration.
std::vector<modules::Scene> GameModules();
// All of them.
void RegisterModules();

}  // namespace app
