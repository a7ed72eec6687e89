#pragma once
// Creates the session objects on the persistent root and registers the
// scenes by name and build index.
#include <string>

#include "platform/scene/scene_manager.h"
#include "session/state.h"

struct SessionOptions {
    ServerType serverType = ServerType::Local;
    ConnectionType connectionType = ConnectionType::ChooseServer;
    std::string version = TAVORIN_VERSION;
    std::string serverOverride;  // --server
    std::string probeUrl;        // reachability probe address
};

namespace session {
void RegisterScenes(tv::SceneManager& scenes);
void Build(tv::SceneManager& scenes, const SessionOptions& options);
}  // namespace session

// Scene layouts (each in its own *_layout.cpp).
void BuildSplashScene(tv::Node& root);
void BuildLoginScene(tv::Node& root);
