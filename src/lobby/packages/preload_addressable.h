#pragma once
// A game tile's package: shows how much is still to download, downloads it
// with a progress bar and percentage, reports completion and opens the game
// once its package is on the device.
#include <cstdint>
#include <string>

#include "platform/event.h"
#include "platform/packages/package_store.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"
#include "session/packages/packages.h"

class GameTile;

class PreloadAddressable : public tv::Behaviour {
public:
    tv::PackageHandle asyncHandle;
    AssetReference assetRef;
    std::string assetKey;
    int64_t downloadSize = 0;
    tv::Node* sizeTxt = nullptr;  // may be absent
    tv::Node* progressText = nullptr;
    tv::Node* downloadBtn = nullptr;
    tv::Node* progressBarGo = nullptr;
    tv::Node* progressBar = nullptr;
    tv::Event<float> ProgressEvent;   // for progress listeners; nothing raises it
    tv::Event<bool> CompletionEvent;  // true: downloaded; false: the download failed
    // The lobby tile these controls belong to: it swaps its DownloadScene and
    // LoadScene buttons and carries the game's name for messages.
    GameTile* tile = nullptr;

    void Awake() override;
    void Start() override;

    void GetDownloadSize();
    void DownloadScene();
    void LoadScene();
    void CompletedDownload();

    // 0 -> "0B", 1536 -> "1.5KB", 5000000 -> "4.8MB".
    static std::string SizeText(int64_t bytes);
    // 0.4237 -> "Downloading..42.37%".
    static std::string DownloadingText(float fraction);

private:
    tv::Task StatusSequence();
    // A download that ended without the package, the network still there.
    void DownloadFailed();
    void ShowNeedsDownload(bool needs);
    void SetSize(const std::string& text);
    void SetFill(float fill);
    void SetStatus(const std::string& text);
    void ShowBar(bool on);
    std::string Title() const;

    tv::Subscription sizeQuery_;
    tv::Subscription completed_;
    float best_ = 0;
    bool statusRunning_ = false;
    bool loadWhenDownloaded_ = false;  // a rejoin asked for the game before its package was here
};
