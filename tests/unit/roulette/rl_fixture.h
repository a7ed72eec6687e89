#pragma once
// The Roulette scene on the fake platform, with the session objects it talks
// to (tvtest::GameFixture), its pictures as if downloaded and the committed
// table of bets.
#include <filesystem>
#include <fstream>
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
#include "session/overlays.h"
#include "support/game_fixture.h"
#include "ui/labels.h"
#include "unit/packages/source_package.h"

namespace rltest {

using Options = tvtest::GameOptions;
using tvtest::Player;

struct RLFixture : tvtest::GameFixture {
    pkgtest::SourcePackage package{{}, "roulette"};  // the game's pictures, as if downloaded

    explicit RLFixture(Options o = {}) : GameFixture(o) {
        rl_bets::Reload();
        Open(roulette::Module());
    }
    ~RLFixture() override {
        labels::SetAssetDir("assets");
        rl_bets::Reload();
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
    // The chips drawn under a spot (by its node name), still on the table.
    std::vector<tv::Node*> Chips(const std::string& spot) {
        std::vector<tv::Node*> out;
        if (tv::Node* s = N(spot))
            for (auto& c : s->children)
                if (c->name == "PFB_COINS" && !c->PendingDestroy()) out.push_back(c.get());
        return out;
    }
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

}  // namespace rltest
