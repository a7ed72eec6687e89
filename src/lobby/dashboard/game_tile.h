#pragma once
// A game's tile in the lobby: its picture, a LoadScene button that opens the
// game, a DownloadScene button for a game that still has to be fetched, a size
// label and a progress bar with its text.
//
// The downloadable-package code drives the download side through the small
// API below and fills the hooks; a tile without them plays the game's
// built-in scene.
#include <functional>
#include <string>

#include "platform/scene/node.h"

class GameTile : public tv::Behaviour {
public:
    std::string title;      // the game's name as players know it ("Roulette")
    std::string sceneName;  // the game's scene ("Roulette")
    std::string assetKey;   // the game's package key; set by the package code

    tv::Node* loadBtn = nullptr;        // "LoadScene"
    tv::Node* downloadBtn = nullptr;    // "DownloadScene"
    tv::Node* sizeTxt = nullptr;        // "sizeTxt": bytes still to download
    tv::Node* progressBarGo = nullptr;  // "progressBarGo": the bar as a whole
    tv::Node* progressBar = nullptr;    // "progressBar": the bar's fill (0..1)
    tv::Node* progressText = nullptr;   // "progressText": "Downloading..42.37%", "Completed"

    // The DownloadScene button. Empty: the button explains that the game
    // cannot be downloaded.
    std::function<void()> onDownload;
    // Opening the game. Empty: LoadBuiltInScene.
    std::function<void()> onLoad;

    // ---- the package code's controls ----
    // true: the game must be downloaded first (DownloadScene shown, LoadScene
    // hidden); false: the game is on the device (LoadScene shown).
    void ShowDownload(bool needsDownload);
    bool NeedsDownload() const;
    void SetSizeText(const std::string& text);  // empty hides the size plate
    void ShowProgressBar(bool on);
    void SetProgress(float fill);  // clamped to 0..1
    void SetProgressText(const std::string& text);

    // ---- buttons ----
    void DownloadScene();
    void LoadScene();  // also the lobby's rejoin
    // Click, lobby music off, busy overlay, then the game's scene; a game
    // whose scene is not part of this build gets a message instead.
    void LoadBuiltInScene();
};

// Whether a scene of that name is registered in this build.
bool SceneInBuild(const std::string& name);
// The message a player sees for a table that is not part of this build.
void ShowTableNotAvailable(const std::string& title);
