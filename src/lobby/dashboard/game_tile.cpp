/*
 * Runs a game's tile in the lobby: switches between its play and download controls, shows download
 * progress and opens the game. A tap goes to LoadScene or DownloadScene, which hand over to a hook
 * if one is set; otherwise the first loads the built-in scene by name and the second shows a
 * message. The setters skip nodes that were not set.
 */
#include "lobby/dashboard/game_tile.h"

#include <algorithm>

#include "lobby/sound/sound_manager.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"

namespace {
// Build positions are small; anything past this is not a scene of ours.
constexpr int kMaxBuildIndex = 64;
}  // namespace

bool SceneInBuild(const std::string& name) {
    // Positions are tried one by one from 0 to 63, so a scene registered at 64 or above would
    // count as missing.
    for (int i = 0; i < kMaxBuildIndex; ++i)
        if (tv::Scenes().NameOf(i) == name) return true;
    return false;
}

void ShowTableNotAvailable(const std::string& title) {
    tv::log::Line(title + ": table not available in this build");
    if (CommenMSG::Inst)
        CommenMSG::Inst->MSG("COMING SOON", title + " is not available yet. Please try another table.");
}

void GameTile::ShowDownload(bool needsDownload) {
    if (downloadBtn) downloadBtn->SetActive(needsDownload);
    if (loadBtn) loadBtn->SetActive(!needsDownload);
}

// The button's visibility is the stored state; a tile without the button counts as ready to play.
bool GameTile::NeedsDownload() const { return downloadBtn && downloadBtn->active(); }

void GameTile::SetSizeText(const std::string& text) {
    if (!sizeTxt) return;
    sizeTxt->Txt().text = text;
    // The plate behind the text goes with it.
    tv::Node* plate = sizeTxt->parent && sizeTxt->parent->name == "SizePlate" ? sizeTxt->parent : nullptr;
    if (plate) plate->SetActive(!text.empty());
}

void GameTile::ShowProgressBar(bool on) {
    if (progressBarGo) progressBarGo->SetActive(on);
}

void GameTile::SetProgress(float fill) {
    if (progressBar) progressBar->Img().fillAmount = std::clamp(fill, 0.f, 1.f);
}

void GameTile::SetProgressText(const std::string& text) {
    if (progressText) progressText->Txt().text = text;
}

void GameTile::DownloadScene() {
    if (onDownload) {
        onDownload();
        return;
    }
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    tv::log::Line(title + ": no package download is set up");
    if (CommenMSG::Inst) CommenMSG::Inst->MSG("DOWNLOAD", title + " cannot be downloaded right now.");
}

void GameTile::LoadScene() {
    // A set hook takes over the whole job: the click sound, stopping the music and the overlay in
    // LoadBuiltInScene do not happen unless the hook sees to them.
    if (onLoad) {
        onLoad();
        return;
    }
    LoadBuiltInScene();
}

void GameTile::LoadBuiltInScene() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    if (!SceneInBuild(sceneName)) {
        // Nothing will load: no overlay to wait out, and the music plays on.
        if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
        ShowTableNotAvailable(title);
        return;
    }
    if (SoundManager::Inst) SoundManager::Inst->StopBG();
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    tv::Scenes().Load(sceneName);
}
