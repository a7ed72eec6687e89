#pragma once
// The Slots scene on the fake platform with the session objects it talks
// to (tvtest::GameFixture).
#include <string>
#include <vector>

#include "games/slots/slot_manager.h"
#include "games/slots/slot_module.h"
#include "games/slots/slot_spin_handler.h"
#include "games/slots/slot_ui_manager.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "support/game_fixture.h"
#include "session/overlays.h"
#include "ui/labels.h"

namespace slottest {

struct Options : tvtest::GameOptions {
    bool intro = false;  // true: the intro picture shows for its 1.5 s
};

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

struct SlotFixture : tvtest::GameFixture {
    explicit SlotFixture(Options o = {}) : GameFixture(o) {
        gs->_userData.Chips = 10000;  // the login's balance
        Open(slots::Module());
        if (!o.intro && Slot_Manager::Inst) Slot_Manager::Inst->Splace();
    }

    Json BetList(std::vector<std::string> bets = {"10", "20", "50", "100", "200", "500", "1000", "2000"}) {
        Json list = Json::array();
        for (auto& b : bets) list.push_back(b);
        return list;
    }
    void Join(Json bets = Json()) {
        Event("SLOT_GAME_INFO", {{"_id", "SLOT42"},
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

    // What cell `i` shows, by symbol name.
    std::string Cell(int i) {
        auto& images = Slot_Spin_Handler::Inst->All_Item_Images_List[static_cast<size_t>(i)];
        return images.empty() ? "" : images[0]->Img().sprite;
    }
};

}  // namespace slottest
