/*
 * Creates the package store on the persistent root, publishes it through a file-wide pointer and
 * lets asset lookups resolve package keys to its folders.
 */
#include "session/packages/packages.h"

#include <memory>

#include "platform/packages/asset_path.h"
#include "session/modules.h"
#include "session/packages/download_flag_manager.h"
#include "session/state.h"

namespace packages {

namespace {

std::string g_cacheDir;
tv::PackageStore* g_store = nullptr;

// Owns the store for the run.
class PackageSystem : public tv::Behaviour {
public:
    explicit PackageSystem(tv::PackageStore::Options o) : store(o) {
        g_store = &store;
        // The lambda holds `this`, so the resolver has to be taken away before the store goes.
        tv::SetPackageRootResolver([this](const std::string& key) { return store.InstalledRoot(key); });
    }
    ~PackageSystem() override {
        // If a newer system has taken over the pointer, the older one leaves both pointer and
        // resolver alone.
        if (g_store == &store) {
            g_store = nullptr;
            tv::SetPackageRootResolver(nullptr);
        }
    }
    tv::PackageStore store;
};

// Empty without a configured base address; a base with or without its final slash gives the same
// result.
std::string CatalogUrl() {
    if (!Config::Inst || Config::Inst->BaseURL.empty()) return {};
    std::string base = Config::Inst->BaseURL;
    if (base.back() != '/') base += '/';
    return base + "packages/catalog.json";
}

}  // namespace

void SetCacheDir(std::string dir) { g_cacheDir = std::move(dir); }

void BuildSession(tv::Node& persistent) {
    tv::Node* n = persistent.Add("Packages");
    tv::PackageStore::Options o;
    o.cacheDir = g_cacheDir;
    // Passes the function, not its result: the address is read from the configuration when the
    // store asks.
    o.catalogUrl = CatalogUrl;
    n->AddBehaviour<PackageSystem>(std::move(o));
    persistent.Add("DownloadFlagManager")->AddBehaviour<DownloadFlagManager>();
}

tv::PackageStore* Store() { return g_store; }

std::string KeyOfScene(const std::string& scene) {
    const modules::Scene* game = modules::SceneNamed(scene);
    return game ? game->packageKey : std::string();
}

}  // namespace packages

bool AssetReference::RuntimeKeyIsValid() const { return tv::ValidPackageKey(key); }
