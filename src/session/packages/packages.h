#pragma once
// The client's downloadable game packages: the package store on the
// persistent root (with DownloadFlagManager), and the lobby's side of it.
#include <string>
#include <vector>

#include "platform/packages/package_store.h"
#include "platform/scene/node.h"

// Something inside a package: its key and the scene (or object) it holds.
struct AssetReference {
    std::string key;
    std::string name;
    bool RuntimeKeyIsValid() const;
};

namespace packages {

// Where packages are installed (the --cache option); empty: the user's cache
// folder. Takes effect at the next BuildSession.
void SetCacheDir(std::string dir);

// Creates the store (catalogue at the server's base address +
// "packages/catalog.json") and DownloadFlagManager, and points package asset
// names at the store's folders. The lobby puts its tiles on the store.
void BuildSession(tv::Node& persistent);

// The running store; nullptr before BuildSession (lobby code then leaves its
// tiles to the built-in scenes).
tv::PackageStore* Store();

// The package of a game scene, from its module ("DragonTiger" ->
// "dragon_tiger"); "" for a game built into the client or no game.
std::string KeyOfScene(const std::string& scene);

}  // namespace packages
