#pragma once
// The lobby scene on the fake platform: overlays, GS, Config, a connection
// on a fake socket and the dispatcher on the persistent root; the lobby's
// modules registered (splash and login empty), the games as empty scenes
// when asked for.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/dashboard/game_tile.h"
#include "ui/labels.h"
#include "lobby/lobby.h"
#include "lobby/settings/settings.h"
#include "lobby/sound/sound_manager.h"
#include "session/overlays.h"
#include "session/session.h"
#include "session/socket_event_manager.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"
#include "support/modules.h"

namespace lobbytest {

inline std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets").lexically_normal().string();
}

struct LobbyFixture : tvtest::Fixture {
    explicit LobbyFixture(bool withGames = true) {
        labels::SetAssetDir(SourceAssets());
        tv::Node* persistent = rt->scenes.Persistent();
        overlays::Build(*persistent);
        tv::Node* s = persistent->Add("Session");
        gs = s->AddBehaviour<GS>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        config->BaseURL = "http://127.0.0.1:3000/";
        handler = s->AddBehaviour<SocketHandler>();
        auto fake = std::make_unique<tvtest::FakeSocket>();
        sock = fake.get();
        handler->socket = std::move(fake);
        handler->_socketState = SocketState::Running;
        tvtest::RegisterLobby();
        if (withGames) tvtest::RegisterEmptyGames();
        session::BuildPersistentScreens(*persistent);
        receiver = s->AddBehaviour<SocketEventReceiver>();
        session::RegisterScenes(rt->scenes);
        // The splash and login scenes stay empty here.
        rt->scenes.Register(0, "Splace", [](tv::Node&) {});
        rt->scenes.Register(1, "Login", [](tv::Node&) {});
        Goto("Splace");
    }
    ~LobbyFixture() override { labels::SetAssetDir("assets"); }

    void Goto(const std::string& scene) {
        rt->scenes.Load(scene);
        Frame();
    }
    // The lobby, started (every Start has run once this returns).
    void EnterLobby() { Goto("Dashboard"); }

    tv::Node* Find(const std::string& path) { return rt->scenes.Find(path); }
    std::string Text(const std::string& path) {
        tv::Node* n = Find(path);
        return n && n->text ? n->text->text : "<missing " + path + ">";
    }
    std::string Scene() const { return rt->scenes.ActiveName(); }
    bool Busy() const { return PreeLoader::Inst->node->IsOpen(); }
    bool ToastOpen() const { return CommenMSG::Inst->node->IsOpen(); }
    std::string ToastHeader() const { return CommenMSG::Inst->txtHeader->Txt().text; }
    std::string ToastMsg() const { return CommenMSG::Inst->txtMsg->Txt().text; }
    // An answer as the server sends it on "res".
    void Res(const std::string& json) { receiver->ReceiveData(Json::parse(json)); }
    // The requests sent with this event name, oldest first.
    std::vector<Json> Sent(const std::string& en) const {
        std::vector<Json> out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
        return out;
    }
    // The data of the last request sent with this name (null when none).
    Json LastSent(const std::string& en) const {
        auto all = Sent(en);
        return all.empty() ? Json() : all.back().value("data", Json());
    }
    // Clips the effects and music players started, counted on the backend.
    int Plays() const { return audio.plays; }

    // The request builders the screens ask for their requests.
    SocketEventManager requests;
    GS* gs = nullptr;
    Config* config = nullptr;
    SocketHandler* handler = nullptr;
    tvtest::FakeSocket* sock = nullptr;
    SocketEventReceiver* receiver = nullptr;
};

}  // namespace lobbytest
