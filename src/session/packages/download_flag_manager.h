#pragma once
// Which packages are being downloaded, across scene changes: a lobby tile
// created again (the player came back to the lobby) finds its key here and
// shows the running download at once.
#include <string>
#include <vector>

#include "platform/scene/node.h"

class DownloadFlagManager : public tv::Behaviour {
public:
    static DownloadFlagManager* Instance;

    // Keys of the packages being downloaded; duplicates allowed.
    std::vector<std::string> assetLableName;

    ~DownloadFlagManager() override;
    // The first one lives for the run; a later copy destroys itself.
    void Awake() override;

    void AddAssetKey(const std::string& key);
    bool IsInDownloading(const std::string& key) const;
    // Takes out every listed key that contains `key`.
    void RemoveAssetKey(const std::string& key);
};
