#pragma once
// The session objects of a run on the fake platform: overlays, GS, Config,
// the connection on a fake socket, the request catalogue, the dispatcher and
// the automatic login, with every scene registered (splash, login and lobby
// real, the games empty).
#include <memory>
#include <string>

#include "platform/auth/phone_auth.h"
#include "platform/scene/scene_manager.h"
#include "session/login_process.h"
#include "session/overlays.h"
#include "session/session.h"
#include "session/socket_event_manager.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"
#include "support/modules.h"

namespace tvtest {

struct LoginFixture : Fixture {
    LoginFixture() {
        tv::auth::CurrentSettings() = tv::auth::Settings{};
        tv::auth::Auth::DefaultInstance()->SignOut();
        tv::Node* persistent = rt->scenes.Persistent();
        overlays::Build(*persistent);
        tv::Node* s = persistent->Add("Session");
        gs = s->AddBehaviour<GS>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        config->SocketServerURL = "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
        SocketHandler::factory = [this] {
            auto fake = std::make_unique<FakeSocket>();
            sock = fake.get();
            return fake;
        };
        RegisterLobby();
        RegisterEmptyGames();
        handler = s->AddBehaviour<SocketHandler>();
        receiver = s->AddBehaviour<SocketEventReceiver>();
        login = s->AddBehaviour<LoginProcess>();
        session::RegisterScenes(rt->scenes);
        Goto("Splace");
    }
    ~LoginFixture() override { SocketHandler::factory = nullptr; }

    void Goto(const std::string& scene) {
        rt->scenes.Load(scene);
        Frame();
    }
    // Create, Init after 1 s, Connect 1 s later, then the server opens; the
    // open subscribers run on the next frame.
    void Open() {
        handler->Create();
        Advance(2.05);
        sock->Fire("open");
        Frame();
    }
    // An answer as the server sends it on "res".
    void Res(const std::string& json) { receiver->ReceiveData(Json::parse(json)); }

    std::string ToastHeader() const { return CommenMSG::Inst->txtHeader->Txt().text; }
    std::string ToastMsg() const { return CommenMSG::Inst->txtMsg->Txt().text; }
    bool ToastOpen() const { return CommenMSG::Inst->node->IsOpen(); }
    bool Busy() const { return PreeLoader::Inst->node->IsOpen(); }
    std::string Scene() const { return rt->scenes.ActiveName(); }
    // The requests sent on "req", by event name.
    std::vector<Json> Sent(const std::string& en) const {
        std::vector<Json> out;
        if (!sock) return out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
        return out;
    }

    SocketEventManager requests;
    GS* gs = nullptr;
    Config* config = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    LoginProcess* login = nullptr;
    FakeSocket* sock = nullptr;
};

}  // namespace tvtest
