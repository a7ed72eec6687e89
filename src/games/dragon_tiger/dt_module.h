#pragma once
// Dragon Tiger as a module of the client: scene "DragonTiger" at build
// position 3, downloaded as the package "dragon_tiger", the lobby's first tile.
#include "session/modules.h"

namespace dragon_tiger {
modules::Scene Module();
}
