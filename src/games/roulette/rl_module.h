#pragma once
// Roulette as a module of the client: scene "Roulette" at build position 4,
// downloaded as the package "roulette", the lobby's second tile.
#include "session/modules.h"

namespace roulette {
modules::Scene Module();
}
