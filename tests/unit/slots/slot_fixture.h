#pragma once
// The Slots scene on the fake platform with the session objects it talks
// to: the dispatcher that feeds it server events (through the routing
// table, as the client receives them) and a connection on a fake socket
// that records what it sends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/slots/slot_manager.h"
#include "games/slots/slot_module.h"
#include "games/slots/slot_spin_handler.h"
#include "games/slots/slot_ui_manager.h"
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

namespace slottest {

struct Options {
    bool music = true;
    bool sound = true;
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
    bool intro = false;  // true: the intro picture shows for its 1.5 s
};

inline std::string SourceAssets() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets").lexically_normal().string();
}

// A result: the fifteen symbols (row by row) and its winning lines.
inline Json Result(const std::vector<std::string>& cells, Json lines = Json::array(), Json best = Json::object()) {
    Json r = Json::object();
    r["win_line_data"] = cells;
    r["win_lines_infos"] = std::move(lines);
    if (best.empty()) best = {{"big_winner", false}, {"free_spin_winner", false}, {"jackpot_winner", false}};
    r["best_reward"] = std::move(best);
    r["free_spin_data"] = {{"free_spin_count", 0}};
    r["jackpot_data"] = {{"jackpot_win", 0}};
    return r;
}
inline Json LineWin(int line, int count, const std::string& item, const std::string& reward, double amount) {
    return {{"line", line}, {"count", count}, {"item", item}, {"reward", reward}, {"win_amount", amount}};
}
inline std::vector<std::string> Cells(const std::string& symbol = "lemon") {
    std::vector<std::string> c = {"bell",  "cherry", "orange", "bar", "grapes", "seven", "watermelon", "wild",
                                  "lemon", "cherry", "lemon",  "bar", "grapes", "bell",  "seven"};
    if (symbol != "lemon") c[0] = symbol;
    return c;
}
inline Json Best(bool big, bool free, bool jackpot) {
    return {{"big_winner", big}, {"free_spin_winner", free}, {"jackpot_winner", jackpot}};
}

struct SlotFixture : tvtest::Fixture {
    explicit SlotFixture(Options o = {}) {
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
        gs->_userData.Chips = 10000;  // the login's balance
        s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        handler = s->AddBehaviour<SocketHandler>();
        auto fake = std::make_unique<tvtest::FakeSocket>();
        sock = fake.get();
        handler->socket = std::move(fake);
        modules::Add(slots::Module());
        receiver = s->AddBehaviour<SocketEventReceiver>();
        rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
        session::RegisterScenes(rt->scenes);
        intro = o.intro;
        rt->scenes.Load("SlotMachin");
        Frame();
        if (!intro && Slot_Manager::Inst) Slot_Manager::Inst->Splace();
    }
    ~SlotFixture() override { labels::SetAssetDir("assets"); }

    // A server answer or push as it arrives on "res".
    void Res(const std::string& en, Json data, bool err = false, const std::string& msg = "") {
        Json env = Json::object();
        env["en"] = en;
        env["data"] = std::move(data);
        env["err"] = err;
        env["msg"] = msg;
        receiver->ReceiveData(env);
    }
    Json BetList(std::vector<std::string> bets = {"10", "20", "50", "100", "200", "500", "1000", "2000"}) {
        Json list = Json::array();
        for (auto& b : bets) list.push_back(b);
        return list;
    }
    void Join(Json bets = Json()) {
        Res("SLOT_GAME_INFO", {{"_id", "SLOT42"},
                               {"collected_jackpot_amount", "50,000.00"},
                               {"luck_user_name", "Priya Sharma"},
                               {"bet_list", bets.is_null() ? BetList() : std::move(bets)},
                               {"user_info", {{"user_name", "Me"}, {"wallet", "10000"}, {"profile_url", ""}}}});
    }
    // A press on a node held for `seconds`, released where it was pressed,
    // through the input system, at 60 frames a second.
    void Press(tv::Node* n, double seconds) {
        const tv::Vec2 p = n->WorldPosition();
        Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, p, {}}});
        Advance(seconds - 1.0 / 60);
        Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, p, {}}});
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
    // What cell `i` shows, by symbol name.
    std::string Cell(int i) {
        auto& images = Slot_Spin_Handler::Inst->All_Item_Images_List[static_cast<size_t>(i)];
        return images.empty() ? "" : images[0]->Img().sprite;
    }

    SocketEventManager requests;
    GS* gs = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    tvtest::FakeSocket* sock = nullptr;
    bool intro = false;
    std::vector<std::shared_ptr<int>> counters;
};

}  // namespace slottest
