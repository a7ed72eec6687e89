/*
 * Puts together the client's long-lived objects and hands the module scenes to the scene manager.
 * Build checks the modules' events against the routing table, then creates the session behaviours,
 * the overlays, the packages and the persistent screens under the scene manager's persistent root,
 * and registers the scenes last.
 */
#include "session/session.h"

#include <stdexcept>

#include "session/discovery.h"
#include "session/login_process.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/packages/packages.h"
#include "session/socket_event_manager.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"

namespace {
// Keeps a plain session object alive on the persistent root.
template <typename T>
struct Keep : tv::Behaviour {
    T value;
};
}  // namespace

namespace session {

void RegisterScenes(tv::SceneManager& scenes) {
    for (const modules::Scene& s : modules::Scenes()) scenes.Register(s.buildIndex, s.name, s.build);
}

void BuildPersistentScreens(tv::Node& persistentRoot) {
    for (const modules::Screen& s : modules::Screens())
        if (s.persistent && s.build) s.build(persistentRoot);
}

void Build(tv::SceneManager& scenes, const SessionOptions& options) {
    // Checked before a node is created, so a refused start leaves nothing half-built on the root.
    // The message names just the first unknown event.
    if (auto unknown = SocketEventReceiver::UnknownEvents(); !unknown.empty())
        throw std::runtime_error("routing table has no row for a module's handler: " + unknown.front());
    tv::Node& root = *scenes.Persistent();
    tv::Node* s = root.Add("Session");
    s->AddBehaviour<GS>();
    s->AddBehaviour<Config>(options.serverType, options.connectionType, options.version, options.serverOverride);
    s->AddBehaviour<SocketHandler>();
    s->AddBehaviour<Keep<SocketEventManager>>();
    s->AddBehaviour<SocketEventReceiver>();
    s->AddBehaviour<LoginProcess>();
    // probeUrl is a static member, so it can be set before the behaviour exists; an empty option
    // keeps the value it already has.
    if (!options.probeUrl.empty()) CheckInternetConnection::probeUrl = options.probeUrl;
    root.Add("CheckInternetConnection")->AddBehaviour<CheckInternetConnection>();
    overlays::Build(root);
    packages::BuildSession(root);
    BuildPersistentScreens(root);
    RegisterScenes(scenes);
}

}  // namespace session
