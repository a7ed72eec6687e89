#pragma once
// The Roulette scene on the fake platform, with the session objects it talks
// to: the dispatcher that feeds it server events and a connection on a fake
// socket that records what it sends.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_layout.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_module.h"
#include "games/table/hub.h"
#include "platform/log.h"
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

namespace rltest {

struct Options {
    bool music = true;
    bool sound = true;
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
};

// The committed assets (the label table, the table of bets).
inline std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets").lexically_normal().string();
}

struct RLFixture : tvtest::Fixture {
    pkgtest::SourcePackage package{{}, "roulette"};  // the game's pictures, as if downloaded

    explicit RLFixture(Options o = {}) {
        tablekit::Random().seed(20240611);
        labels::SetAssetDir(SourceAssets());
        rl_bets::Reload();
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
        modules::Add(roulette::Module());
        receiver = s->AddBehaviour<SocketEventReceiver>();
        rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
        session::RegisterScenes(rt->scenes);
        rt->scenes.Load("Roulette");
        Frame();
    }
    ~RLFixture() override {
        labels::SetAssetDir("assets");
        rl_bets::Reload();
    }

    // A server event as it arrives on "res".
    void Event(const std::string& en, Json data, bool err = false) {
        Json env = Json::object();
        env["en"] = en;
        env["data"] = std::move(data);
        env["err"] = err;
        if (err) env["msg"] = "refused";
        receiver->ReceiveData(env);
    }
    // Joins in `state` with `timer` seconds left, the last number `winCard`.
    void Join(const std::string& state = "game_timer_start", float timer = 15, Json robots = Json::array(),
              Json winCard = 5) {
        Event("ROULETTE_GAME_INFO", {{"game_id", "RL100001"},
                                     {"game_state", state},
                                     {"timer", timer},
                                     {"win_card", std::move(winCard)},
                                     {"disp_user_total_bet", "0"},
                                     {"join_robots", std::move(robots)},
                                     {"user_info", {{"user_name", "Me"}, {"wallet", "5000"}, {"profile_url", ""}}},
                                     {"last_win_cards", Json::array()}});
    }
    void Bet(const std::string& who, const std::string& side, const std::string& amount, int total = 0) {
        Event("ROULETTE_BET_INFO",
              {{"user_id", who}, {"side", side}, {"user_total_bet", amount}, {"total_bet", std::to_string(total)}});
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
    // The chips drawn under a spot (by its node name), still on the table.
    std::vector<tv::Node*> Chips(const std::string& spot) {
        std::vector<tv::Node*> out;
        if (tv::Node* s = N(spot))
            for (auto& c : s->children)
                if (c->name == "PFB_COINS" && !c->PendingDestroy()) out.push_back(c.get());
        return out;
    }

    SocketEventManager requests;
    GS* gs = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    tvtest::FakeSocket* sock = nullptr;
    std::vector<std::shared_ptr<int>> counters;
};

// The log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        path_ = (std::filesystem::temp_directory_path() / ("tavorin-rl-log-" + std::to_string(::getpid()))).string();
        std::filesystem::remove(path_);
        tv::log::Flush();
        tv::log::SetFile(path_);
    }
    ~LogCapture() {
        tv::log::Flush();
        tv::log::SetFile("");
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::vector<std::string> Lines() {
        tv::log::Flush();
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Lines that contain `part`.
    int Count(const std::string& part) {
        int n = 0;
        for (const std::string& l : Lines()) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::string path_;
};

inline Json Player(const std::string& id, double wallet, bool robot = true, Json vip = 0) {
    return {{"_id", id},         {"user_name", "U" + id}, {"wallet", wallet},
            {"is_robot", robot}, {"profile_url", ""},     {"vip_level", std::move(vip)}};
}

}  // namespace rltest
