/*
 * Builds the session's objects on the scene manager's persistent node, opens one game's scene on
 * them, and lets a test feed in server events and read back what is shown and sent. Open must come
 * before Event, because it creates the receiver that Event uses. What the game sends ends up in
 * the fake socket's list, which Sent filters.
 */
#include "support/game_fixture.h"

#include <filesystem>

#include "games/table/hub.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "session/session.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/labels.h"

namespace tvtest {

std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets").lexically_normal().string();
}

GameFixture::GameFixture(const GameOptions& o) {
    // The tables' robots and chip scatter draw from it: the same every run.
    tablekit::Random().seed(20240611);
    labels::SetAssetDir(SourceAssets());
    if (o.storeSwitches) {
        prefs.SetInt(prefkey::Music, o.music ? 1 : 0);
        prefs.SetInt(prefkey::Sound, o.sound ? 1 : 0);
    }
    prefs.SetInt(prefkey::LNG, o.language);
    tv::Node* persistent = rt->scenes.Persistent();
    overlays::Build(*persistent);
    sessionNode = persistent->Add("Session");
    gs = sessionNode->AddBehaviour<GS>();
    gs->_userData.Id = "me";
    sessionNode->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
    handler = sessionNode->AddBehaviour<SocketHandler>();
    auto fake = std::make_unique<FakeSocket>();
    // The handler owns the socket; `sock` only borrows it and is valid as long as the handler
    // keeps it.
    sock = fake.get();
    handler->socket = std::move(fake);
}

// The label directory outlives the fixture, so it is set back for whatever runs next.
GameFixture::~GameFixture() { labels::SetAssetDir("assets"); }

void GameFixture::Open(modules::Scene game) {
    // Copied before `game` is moved into the registry, since Load needs the name afterwards.
    const std::string scene = game.name;
    modules::Add(std::move(game));
    receiver = sessionNode->AddBehaviour<SocketEventReceiver>();
    rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
    session::RegisterScenes(rt->scenes);
    rt->scenes.Load(scene);
    Frame();
}

void GameFixture::Event(const std::string& en, Json data, bool err, const std::string& msg) {
    Json env = Json::object();
    env["en"] = en;
    env["data"] = std::move(data);
    env["err"] = err;
    env["msg"] = msg;
    // Goes straight to the receiver; the fake socket's handlers are not involved.
    receiver->ReceiveData(env);
}

tv::Node* GameFixture::N(const std::string& path) { return rt->scenes.Find(path); }

std::string GameFixture::Text(const std::string& path) {
    tv::Node* n = N(path);
    // A missing node or label gives a text naming the path, so a comparison fails readably instead
    // of crashing.
    return n && n->text ? n->text->text : std::string("<no label " + path + ">");
}

bool GameFixture::Shown(const std::string& path) {
    tv::Node* n = N(path);
    return n && n->ActiveInHierarchy() && n->IsOpen();
}

std::vector<Json> GameFixture::Sent(const std::string& en) const {
    std::vector<Json> out;
    for (auto& [event, payload] : sock->emitted)
        if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
    return out;
}

int* GameFixture::CountState(tv::Node* n, const std::string& state) {
    auto counter = std::make_shared<int>(0);
    counters.push_back(counter);
    // The state's earlier handler still runs after the count. `counters` shares ownership of the
    // number, so the returned pointer lasts as long as the fixture.
    auto inner = n->Anim().states[state];
    n->Anim().states[state] = [counter, inner](tv::Node& node) {
        ++*counter;
        if (inner) inner(node);
    };
    return counter.get();
}

}  // namespace tvtest
