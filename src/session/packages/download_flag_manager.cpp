/*
 * Keeps one list of package keys, reached through a static pointer to the first instance that
 * woke.
 */
#include "session/packages/download_flag_manager.h"

#include <algorithm>

DownloadFlagManager* DownloadFlagManager::Instance = nullptr;

DownloadFlagManager::~DownloadFlagManager() {
    // A surplus copy being destroyed must leave the pointer to the surviving one.
    if (Instance == this) Instance = nullptr;
}

void DownloadFlagManager::Awake() {
    if (Instance && Instance != this) {
        node->Destroy();
        return;
    }
    Instance = this;
}

void DownloadFlagManager::AddAssetKey(const std::string& key) { assetLableName.push_back(key); }

bool DownloadFlagManager::IsInDownloading(const std::string& key) const {
    return std::find(assetLableName.begin(), assetLableName.end(), key) != assetLableName.end();
}

void DownloadFlagManager::RemoveAssetKey(const std::string& key) {
    // Duplicates go together, so one call clears a key added twice.
    std::erase_if(assetLableName, [&](const std::string& k) { return k.find(key) != std::string::npos; });
}
