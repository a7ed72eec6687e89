#pragma once
// The client's downloadable game packages: the package store on the
// persistent root (with DownloadFlagManager), and the lobby's side of it.
#include <string>
#include <vector>

#include "platform/packages/package_store.h"
#include "platform/scene/node.h"

class GameTile;

namespace packages {

// Where packages are installed (the --cache option); empty: the user's cache
// folder. Takes effect at the next BuildSession.
void SetCacheDir(std::string dir);

// Creates the store (catalogue at the server's base address +
// "packages/catalog.json"), DownloadFlagManager, and points package asset
// names at the store's folders.
void BuildSession(tv::Node& persistent);

// The running store; nullptr before BuildSession (lobby code then leaves its
// tiles to the built-in scenes).
tv::PackageStore* Store();

// The package of a game scene ("DragonTiger" -> "dragon_tiger"), "" for none.
std::string KeyOfScene(const std::string& scene);

// The lobby's alert and loading panel, and a PreloadAddressable on every
// game tile whose scene has a package.
void AttachLobby(tv::Node& root, const std::vector<GameTile*>& tiles);

}  // namespace packages
