#pragma once
// Creates the session objects on the persistent root and registers the
// scenes of the registered modules by name and build index.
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
// Every registered scene module by its build position and name.
void RegisterScenes(tv::SceneManager& scenes);
// The registered screens that live on the persistent root, built under it.
void BuildPersistentScreens(tv::Node& persistentRoot);
// Throws std::runtime_error naming the first handler a module binds to an
// event the routing table does not hold: such a client must not start.
void Build(tv::SceneManager& scenes, const SessionOptions& options);
}  // namespace session
