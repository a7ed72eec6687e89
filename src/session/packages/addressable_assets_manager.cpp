/*
 * Keeps a table of object builders by name and, when a scene starts, runs the builder its
 * reference names, provided the package is installed.
 */
#include "session/packages/addressable_assets_manager.h"

#include <map>

#include "platform/log.h"
#include "platform/packages/package_store.h"
#include "session/packages/packages.h"

namespace packages {
namespace {
// Built on first use, so a registration made during another file's static initialisation finds the
// map ready.
std::map<std::string, ObjectBuilder>& Objects() {
    static std::map<std::string, ObjectBuilder> m;
    return m;
}
}  // namespace

void RegisterObject(const std::string& name, ObjectBuilder build) { Objects()[name] = std::move(build); }
}  // namespace packages

void AddressableAssetsManager::Start() {
    tv::PackageStore* store = packages::Store();
    if (!assetRef.RuntimeKeyIsValid() || !store || !store->IsInstalled(assetRef.key)) {
        tv::log::Line("AddressableAssetsManager: package \"" + assetRef.key + "\" is not on the device");
        return;
    }
    // find adds no entry for an unknown name. An empty builder counts as missing, since calling it
    // would throw.
    auto it = packages::Objects().find(assetRef.name);
    if (it == packages::Objects().end() || !it->second) {
        tv::log::Line("AddressableAssetsManager: no object \"" + assetRef.name + "\"");
        return;
    }
    tv::Node* root = node;
    while (root->parent) root = root->parent;
    instance = it->second(*root);
}
