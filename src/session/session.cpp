#include "session/session.h"

#include "games/dragon_tiger/dt_layout.h"
#include "lobby/lobby.h"
#include "session/discovery.h"
#include "session/login_process.h"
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
    scenes.Register(0, "Splace", BuildSplashScene);
    scenes.Register(1, "Login", BuildLoginScene);
    scenes.Register(2, "Dashboard", BuildDashboardScene);
    scenes.Register(3, "DragonTiger", BuildDragonTigerScene);
}

void Build(tv::SceneManager& scenes, const SessionOptions& options) {
    tv::Node& root = *scenes.Persistent();
    tv::Node* s = root.Add("Session");
    s->AddBehaviour<GS>();
    s->AddBehaviour<Config>(options.serverType, options.connectionType, options.version, options.serverOverride);
    s->AddBehaviour<SocketHandler>();
    s->AddBehaviour<Keep<SocketEventManager>>();
    s->AddBehaviour<SocketEventReceiver>();
    s->AddBehaviour<LoginProcess>();
    if (!options.probeUrl.empty()) CheckInternetConnection::probeUrl = options.probeUrl;
    root.Add("CheckInternetConnection")->AddBehaviour<CheckInternetConnection>();
    overlays::Build(root);
    packages::BuildSession(root);
    RegisterScenes(scenes);
}

}  // namespace session
