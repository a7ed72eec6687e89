#pragma once
// The lobby's side of the game packages: the alert and loading panel, and a
// PreloadAddressable on every game tile whose game comes in a package.
#include <vector>

#include "platform/scene/node.h"

class GameTile;

namespace packages {
void AttachLobby(tv::Node& root, const std::vector<GameTile*>& tiles);
}  // namespace packages
