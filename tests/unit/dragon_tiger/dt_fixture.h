#pragma once
// The Dragon Tiger scene on the fake platform, with the session objects it
// talks to: the dispatcher that feeds it server events and a connection on
// a fake socket that records what it sends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_layout.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_module.h"
#include "games/table/hub.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/session.h"
#include "session/socket_event_manager.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"
#include "ui/labels.h"
#include "unit/packages/source_package.h"

namespace dttest {

struct Options {
    bool music = true;
    bool sound = true;
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
};

// The committed assets (the label table).
inline std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets").lexically_normal().string();
}

struct DTFixture : tvtest::Fixture {
    pkgtest::SourcePackage package;  // the game's pictures, as if downloaded

    explicit DTFixture(Options o = {}) {
        tablekit::Random().seed(20240611);
        labels::SetAssetDir(SourceAssets());
        if (o.storeSwitches) {
            prefs.SetInt(prefkey::Music, o.music ? 1 : 0);
            prefs.SetInt(prefkey::Sound, o.sound ? 1 : 0);
        }
        prefs.SetInt(prefkey::LNG, o.language);
        tv::Node* persistent = rt->scenes.Persistent();
        overlays::Build(*persistent);
        tv::Node* s = persistent->Add("Session");
        gs = s->AddBehaviour<GS>();
        gs->_userData.Id = "me";
        s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        handler = s->AddBehaviour<SocketHandler>();
        auto fake = std::make_unique<tvtest::FakeSocket>();
        sock = fake.get();
        handler->socket = std::move(fake);
        modules::Add(dragon_tiger::Module());
        receiver = s->AddBehaviour<SocketEventReceiver>();
        rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
        session::RegisterScenes(rt->scenes);
        rt->scenes.Load("DragonTiger");
        Frame();
    }
    ~DTFixture() override { labels::SetAssetDir("assets"); }

    // A server event as it arrives on "res".
    void Event(const std::string& en, Json data) {
        Json env = Json::object();
        env["en"] = en;
        env["data"] = std::move(data);
        env["err"] = false;
        receiver->ReceiveData(env);
    }
    // Joins with `timer` seconds of betting and the given robots.
    void Join(float timer = 15, Json robots = Json::array()) {
        Event("DRAGON_TIGER_GAME_INFO", {{"game_id", "DT100001"},
                                         {"timer", timer},
                                         {"join_robots", std::move(robots)},
                                         {"user_info", {{"user_name", "Me"}, {"wallet", "5000"}, {"profile_url", ""}}},
                                         {"last_win_cards", Json::array()},
                                         {"dis_total_bet_on_cards", {{"dragon", "0"}, {"tie", "0"}, {"tiger", "0"}}}});
    }

    tv::Node* N(const std::string& path) { return rt->scenes.Find(path); }
    std::string Text(const std::string& path) {
        tv::Node* n = N(path);
        return n && n->text ? n->text->text : std::string("<no label " + path + ">");
    }
    std::vector<Json> Sent(const std::string& en) const {
        std::vector<Json> out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
        return out;
    }
    // Counts the plays of an animator state from now on.
    int* CountState(tv::Node* n, const std::string& state) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        auto inner = n->Anim().states[state];
        n->Anim().states[state] = [counter, inner](tv::Node& node) {
            ++*counter;
            if (inner) inner(node);
        };
        return counter.get();
    }

    SocketEventManager requests;
    GS* gs = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    tvtest::FakeSocket* sock = nullptr;
    std::vector<std::shared_ptr<int>> counters;
};

inline Json Player(const std::string& id, double wallet, bool robot = true, Json vip = 0) {
    return {{"_id", id},         {"user_name", "U" + id}, {"wallet", wallet},
            {"is_robot", robot}, {"profile_url", ""},     {"vip_level", std::move(vip)}};
}

}  // namespace dttest
