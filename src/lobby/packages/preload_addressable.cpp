#include "lobby/packages/preload_addressable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "lobby/dashboard/game_tile.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/packages/asset_path.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/packages/download_flag_manager.h"
#include "session/packages/packages.h"
#include "lobby/packages/ui_manager_lobby.h"
#include "ui/labels.h"

namespace {
constexpr const char* kNoInternet = "Please check internet connection..!";
}

std::string PreloadAddressable::SizeText(int64_t bytes) {
    static const char* units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes == 0) return "0B";
    // The magnitude as unsigned: the most negative size has no positive twin.
    const uint64_t m = bytes < 0 ? uint64_t{0} - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
    int i = 0;
    while (i < 6 && m >= (uint64_t{1} << (10 * (i + 1)))) ++i;
    const double v = static_cast<double>(m) / static_cast<double>(uint64_t{1} << (10 * i));
    // One decimal, halves to even (the default rounding mode).
    double r = std::nearbyint(v * 10) / 10;
    if (bytes < 0) r = -r;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r);
    return std::string(buf, res.ptr) + units[i];
}

std::string PreloadAddressable::DownloadingText(float fraction) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Downloading..%.2f%%", static_cast<double>(fraction) * 100.0);
    return buf;
}

void PreloadAddressable::Awake() {
    // Nothing else finishes a download's bookkeeping: a successful download
    // ends here.
    completed_ = CompletionEvent.Subscribe([this](bool ok) {
        if (ok)
            CompletedDownload();
        else
            tv::log::Line("package " + assetKey + ": download failed" +
                          (asyncHandle && !asyncHandle->error().empty() ? ": " + asyncHandle->error() : ""));
    });
}

void PreloadAddressable::Start() {
    ShowBar(false);
    // Until the size query answers, a game without its package on the device
    // cannot be opened from the tile.
    tv::PackageStore* store = packages::Store();
    ShowNeedsDownload(!(store && store->IsInstalled(assetKey)));
    if (DownloadFlagManager::Instance && DownloadFlagManager::Instance->IsInDownloading(assetKey)) {
        DownloadScene();
        return;
    }
    GetDownloadSize();
}

void PreloadAddressable::GetDownloadSize() {
    if (!assetRef.RuntimeKeyIsValid()) return;
    tv::PackageStore* store = packages::Store();
    if (!store) return;
    sizeQuery_ = store->GetDownloadSize(assetKey, [this, store](bool valid, int64_t bytes) {
        if (!valid) {
            // The server publishes no package for this game: nothing to
            // download, and the tile's play button says the table is not
            // available. Without a catalogue at all the tile waits.
            if (store->HasCatalog()) {
                ShowNeedsDownload(false);
                ShowBar(false);
                SetSize("");
            }
            return;
        }
        downloadSize = bytes;
        if (bytes == 0) {
            ShowNeedsDownload(false);
            ShowBar(false);
            SetStatus("Completed");
            SetFill(1);
            SetSize("");
        } else {
            SetSize(SizeText(bytes));
            ShowNeedsDownload(true);
        }
    });
}

void PreloadAddressable::DownloadScene() {
    if (!tv::Dev().NetworkReachable()) {
        if (UIManager_Lobby::Instance) UIManager_Lobby::Instance->AlertPopUp(kNoInternet);
        return;
    }
    // A second tap while this tile follows a download changes nothing.
    if (statusRunning_) return;
    if (!packages::Store()) {
        tv::log::Line("package " + assetKey + ": no package system");
        return;
    }
    if (DownloadFlagManager::Instance) DownloadFlagManager::Instance->AddAssetKey(assetKey);
    tv::Sched().Start(this, StatusSequence(), "DownloadStatus");
}

tv::Task PreloadAddressable::StatusSequence() {
    statusRunning_ = true;
    // The store hands every tile of one key the same running download.
    asyncHandle = packages::Store()->Download(assetKey);
    best_ = 0;
    while (!asyncHandle->IsDone()) {
        ShowBar(true);
        const float p = asyncHandle->PercentComplete();
        SetStatus(DownloadingText(p));
        if (p >= best_) {
            best_ = p;
            SetFill(p);
        }
        co_await tv::NextFrame{};
    }
    statusRunning_ = false;
    const bool ok = asyncHandle->status() == tv::PackageDownload::Status::Succeeded;
    // A package that did arrive is installed whatever the network does now.
    if (ok || tv::Dev().NetworkReachable()) {
        CompletionEvent.Invoke(ok);
        if (ok) {
            ShowBar(false);
            if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
            if (CommenMSG::Inst) CommenMSG::Inst->MSG("Success..!", "Game is successfully downloaded..!");
            if (loadWhenDownloaded_) {
                loadWhenDownloaded_ = false;
                LoadScene();
            }
        } else {
            DownloadFailed();
        }
    } else {
        if (UIManager_Lobby::Instance) UIManager_Lobby::Instance->AlertPopUp(kNoInternet);
        SetStatus("Download");
        SetFill(0);
    }
}

void PreloadAddressable::DownloadFailed() {
    // The download is over: nothing is under way for a rebuilt lobby to
    // follow, and the tile offers what the player can do now.
    loadWhenDownloaded_ = false;
    if (DownloadFlagManager::Instance) DownloadFlagManager::Instance->RemoveAssetKey(assetKey);
    ShowBar(false);
    SetFill(0);
    best_ = 0;
    tv::PackageStore* store = packages::Store();
    const bool installed = store && store->IsInstalled(assetKey);
    // An older copy on the device still plays.
    ShowNeedsDownload(!installed);
    SetStatus(installed ? "Completed" : "Download");
    SetSize(installed || downloadSize <= 0 ? std::string() : SizeText(downloadSize));
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
    const std::string text = labels::Fill(
        labels::Say("Packages", "Txt_Download_Failed", "{game} could not be downloaded. Please try again."), "game",
        Title());
    if (UIManager_Lobby::Instance)
        UIManager_Lobby::Instance->AlertPopUp(text);
    else if (CommenMSG::Inst)
        CommenMSG::Inst->MSG("DOWNLOAD", text);
}

void PreloadAddressable::CompletedDownload() {
    if (tv::Scenes().ActiveName() == modules::kLobby) {
        ShowNeedsDownload(false);
        ShowBar(false);
        SetStatus("Completed " + assetKey);
        SetFill(1);
        SetSize("");
    }
    if (DownloadFlagManager::Instance) DownloadFlagManager::Instance->RemoveAssetKey(assetKey);
}

void PreloadAddressable::LoadScene() {
    tv::PackageStore* store = packages::Store();
    if (!store || !store->IsInstalled(assetKey)) {
        // Only a rejoin gets here (the tile shows no play button without the
        // package): fetch the package, then open the game.
        tv::log::Line("package " + assetKey + ": not on the device; downloading before " + assetRef.name);
        if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
        loadWhenDownloaded_ = true;
        DownloadScene();
        return;
    }
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    if (!SceneInBuild(assetRef.name)) {
        if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
        ShowTableNotAvailable(Title());
        return;
    }
    if (SoundManager::Inst) SoundManager::Inst->StopBG();
    if (UIManager_Lobby::Instance && UIManager_Lobby::Instance->loadingPanel) {
        UIManager_Lobby::Instance->loadingPanel->SetAsLastSibling();
        UIManager_Lobby::Instance->loadingPanel->Show();
    }
    tv::Scenes().Load(assetRef.name);
}

// ---- the tile's elements ----------------------------------------------------

void PreloadAddressable::ShowNeedsDownload(bool needs) {
    if (tile) {
        tile->ShowDownload(needs);
    } else if (downloadBtn) {
        downloadBtn->SetActive(needs);
    }
}

void PreloadAddressable::SetSize(const std::string& text) {
    if (tile && tile->sizeTxt == sizeTxt)
        tile->SetSizeText(text);
    else if (sizeTxt)
        sizeTxt->Txt().text = text;
}

void PreloadAddressable::SetFill(float fill) {
    if (progressBar) progressBar->Img().fillAmount = std::clamp(fill, 0.f, 1.f);
}

void PreloadAddressable::SetStatus(const std::string& text) {
    if (progressText) progressText->Txt().text = text;
}

void PreloadAddressable::ShowBar(bool on) {
    if (progressBarGo) progressBarGo->SetActive(on);
}

std::string PreloadAddressable::Title() const { return tile ? tile->title : assetRef.name; }
