#pragma once
// The Crash scene on the fake platform and the hand-advanced clock, fed by
// the real dispatcher, with a connection on a fake socket that records what
// the game sends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/crash/crash_controller.h"
#include "games/crash/crash_layout.h"
#include "games/crash/crash_manager.h"
#include "games/crash/crash_module.h"
#include "games/table/hub.h"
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

namespace crashtest {

struct Options {
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
    double wallet = 10000;
};

inline std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets").lexically_normal().string();
}

struct CrashFixture : tvtest::Fixture {
    pkgtest::SourcePackage package{{}, "crash"};

    explicit CrashFixture(Options o = {}) {
        tablekit::Random().seed(20240611);
        labels::SetAssetDir(SourceAssets());
        if (o.storeSwitches) {
            prefs.SetInt(prefkey::Music, 1);
            prefs.SetInt(prefkey::Sound, 1);
        }
        prefs.SetInt(prefkey::LNG, o.language);
        tv::Node* persistent = rt->scenes.Persistent();
        overlays::Build(*persistent);
        tv::Node* s = persistent->Add("Session");
        gs = s->AddBehaviour<GS>();
        gs->_userData.Id = "me";
        gs->_userData.Name = "Guest100001";
        gs->_userData.Chips = o.wallet;
        s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        handler = s->AddBehaviour<SocketHandler>();
        auto fake = std::make_unique<tvtest::FakeSocket>();
        sock = fake.get();
        handler->socket = std::move(fake);
        modules::Add(crash::Module());
        receiver = s->AddBehaviour<SocketEventReceiver>();
        rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
        session::RegisterScenes(rt->scenes);
        rt->scenes.Load("Crash");
        Frame();
        wallet = o.wallet;
    }
    ~CrashFixture() override { labels::SetAssetDir("assets"); }

    CrashController& C() { return *CrashController::Instance; }

    // A server event as it arrives on "res".
    void Event(const std::string& en, Json data, bool err = false, const std::string& msg = "") {
        Json env = Json::object();
        env["en"] = en;
        env["data"] = std::move(data);
        env["err"] = err;
        env["msg"] = msg;
        receiver->ReceiveData(env);
    }
    // Joins during the set-up of a round (nothing running yet).
    void Join(Json extra = Json::object()) {
        Json d = {{"game_id", "R1"},
                  {"game_state", "init_game"},
                  {"total_wallet", wallet},
                  {"user_total_bet_amount", 0},
                  {"user_info", {{"_id", "me"}}},
                  {"last_win_cards", Json::array()}};
        for (auto& [k, v] : extra.items()) d[k] = v;
        Event("CRASH_GAME_INFO", d);
    }
    void Countdown(float timer) { Event("CRASH_GAME_TIMER_START", {{"game_id", "R1"}, {"timer", timer}}); }
    void Fly(float crash) {
        Event("CRASH_PLAN_START",
              {{"game_id", "R1"}, {"timer", (crash - 1) / 0.08f}, {"win_info", {{"sec", 0}, {"crash_reward", crash}}}});
    }
    // A countdown of `timer` seconds run to its end (and the second after it),
    // then the flight.
    void CountdownAndFly(float crash, float timer = 10) {
        Countdown(timer);
        Advance(timer + 1.05);
        Fly(crash);
    }
    void Tap(const std::string& path) { tvtest::Fixture::Tap(N(path)); }

    tv::Node* N(const std::string& path) { return rt->scenes.Find(path); }
    std::string Text(const std::string& path) {
        tv::Node* n = N(path);
        return n && n->text ? n->text->text : std::string("<no label " + path + ">");
    }
    bool Shown(const std::string& path) {
        tv::Node* n = N(path);
        return n && n->ActiveInHierarchy() && n->IsOpen();
    }
    std::vector<Json> Sent(const std::string& en) const {
        std::vector<Json> out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req" && payload.value("en", "") == en) out.push_back(payload);
        return out;
    }
    std::string ToastHeader() {
        return CommenMSG::Inst && CommenMSG::Inst->txtHeader ? CommenMSG::Inst->txtHeader->Txt().text : "";
    }
    std::string ToastMessage() {
        return CommenMSG::Inst && CommenMSG::Inst->txtMsg ? CommenMSG::Inst->txtMsg->Txt().text : "";
    }
    // The panel's own toast, while it shows.
    std::string PanelToast() { return Shown("toastRect") ? Text("toastText") : ""; }

    SocketEventManager requests;
    GS* gs = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    tvtest::FakeSocket* sock = nullptr;
    double wallet = 10000;
};

}  // namespace crashtest
