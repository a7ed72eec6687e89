#pragma once
// Slots as a module of the client: scene "SlotMachin" at build position 6,
// built into the client (no package), opened from the lobby's PLAY_GAME_6.
#include "session/modules.h"

namespace slots {
modules::Scene Module();
}
