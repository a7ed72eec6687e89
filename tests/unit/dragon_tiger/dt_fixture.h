#pragma once
// The Dragon Tiger scene on the fake platform, with the session objects it
// talks to (tvtest::GameFixture) and its pictures as if downloaded.
#include <string>

#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_layout.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_module.h"
#include "games/table/hub.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "support/game_fixture.h"
#include "ui/labels.h"
#include "unit/packages/source_package.h"

namespace dttest {

using Options = tvtest::GameOptions;

struct DTFixture : tvtest::GameFixture {
    pkgtest::SourcePackage package;  // the game's pictures, as if downloaded

    explicit DTFixture(Options o = {}) : GameFixture(o) { Open(dragon_tiger::Module()); }

    // Joins with `timer` seconds of betting and the given robots.
    void Join(float timer = 15, Json robots = Json::array()) {
        Event("DRAGON_TIGER_GAME_INFO", {{"game_id", "DT100001"},
                                         {"timer", timer},
                                         {"join_robots", std::move(robots)},
                                         {"user_info", {{"user_name", "Me"}, {"wallet", "5000"}, {"profile_url", ""}}},
                                         {"last_win_cards", Json::array()},
                                         {"dis_total_bet_on_cards", {{"dragon", "0"}, {"tie", "0"}, {"tiger", "0"}}}});
    }
};

using tvtest::Player;

}  // namespace dttest
