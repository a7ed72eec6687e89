/*
 * Builds the lobby's package panels, then gives each tile whose scene has a package key a
 * PreloadAddressable wired to the tile's own elements and buttons.
 */
#include "lobby/packages/lobby_packages.h"

#include "lobby/dashboard/game_tile.h"
#include "lobby/packages/preload_addressable.h"
#include "lobby/packages/ui_manager_lobby.h"
#include "lobby/sound/sound_manager.h"
#include "session/packages/packages.h"

namespace packages {

void AttachLobby(tv::Node& root, const std::vector<GameTile*>& tiles) {
    BuildLobbyUi(root);
    // The panels above are built even without a package store; the tiles are then left as they
    // are.
    if (!Store()) return;
    for (GameTile* tile : tiles) {
        if (!tile) continue;
        const std::string key = KeyOfScene(tile->sceneName);
        // An empty key means the game needs no package, so its tile keeps its own handlers.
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
