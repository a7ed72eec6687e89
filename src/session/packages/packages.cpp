#include "session/packages/packages.h"

#include <memory>

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/dashboard/game_tile.h"
#include "lobby/lobby.h"
#include "lobby/sound/sound_manager.h"
#include "platform/packages/asset_path.h"
#include "session/packages/download_flag_manager.h"
#include "session/packages/preload_addressable.h"
#include "session/packages/ui_manager_lobby.h"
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
        tv::SetPackageRootResolver([this](const std::string& key) { return store.InstalledRoot(key); });
    }
    ~PackageSystem() override {
        if (g_store == &store) {
            g_store = nullptr;
            tv::SetPackageRootResolver(nullptr);
        }
    }
    tv::PackageStore store;
};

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
    o.catalogUrl = CatalogUrl;
    n->AddBehaviour<PackageSystem>(std::move(o));
    persistent.Add("DownloadFlagManager")->AddBehaviour<DownloadFlagManager>();
    // Every lobby scene built from now on gets its tiles wired; once per run.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        LobbyExtensions().push_back(
            [](tv::Node& root, DashboardManager& lobby) { AttachLobby(root, lobby.Addrasable_Scene_List); });
    }
}

tv::PackageStore* Store() { return g_store; }

std::string KeyOfScene(const std::string& scene) {
    if (scene == "DragonTiger") return "dragon_tiger";
    if (scene == "Roulette") return "roulette";
    if (scene == "Crash") return "crash";
    return {};
}

void AttachLobby(tv::Node& root, const std::vector<GameTile*>& tiles) {
    BuildLobbyUi(root);
    if (!Store()) return;
    for (GameTile* tile : tiles) {
        if (!tile) continue;
        const std::string key = KeyOfScene(tile->sceneName);
        if (key.empty()) continue;
        auto* pa = tile->node->AddBehaviour<PreloadAddressable>();
        pa->tile = tile;
        pa->assetKey = key;
        pa->assetRef = {key, tile->sceneName};
        tile->assetKey = key;
        pa->sizeTxt = tile->sizeTxt;
        pa->progressText = tile->progressText;
        pa->downloadBtn = tile->downloadBtn;
        pa->progressBarGo = tile->progressBarGo;
        pa->progressBar = tile->progressBar;
        tile->onDownload = [pa] {
            if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
            pa->DownloadScene();
        };
        tile->onLoad = [pa] { pa->LoadScene(); };
    }
}

}  // namespace packages
