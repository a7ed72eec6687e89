#pragma once
// Crash as a module of the client: scene "Crash" at build position 5,
// downloaded as the package "crash", the lobby's Crash tile; the server
// names it "crash_game" in a rejoin.
#include "session/modules.h"

namespace crash {
modules::Scene Module();
}
