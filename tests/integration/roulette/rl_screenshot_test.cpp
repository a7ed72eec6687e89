// The Roulette table rendered headlessly by the SDL backend at the moments a
// player sees most: betting with chips on the felt, the last seconds, the
// spin zoomed onto the wheel, the number on its plate, the winning spots and
// the payout, the wait for the next round and the panels. The pictures are
// kept under the build folder for a person to look at; the test checks they
// were produced and are not blank.
#include <gtest/gtest.h>

#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_spin_wheel.h"
#include "session/state.h"
#include "unit/roulette/rl_fixture.h"
#include "support/screens.h"

namespace {

using Screens = tvtest::Screens<rltest::RLFixture>;
using tvtest::ExpectPicture;
using tvtest::Robots;

TEST(RLScreens, BettingSpinResultPayoutAndPanels) {
    Screens s;
    rltest::RLFixture& f = *s.f;
    f.Frame();
    f.Event("ROULETTE_GAME_INFO",
            {{"game_id", "RL204416"},
             {"game_state", "winner_declare_done"},
             {"timer", 2},
             {"win_card", 26},
             {"disp_user_total_bet", "0"},
             {"join_robots", Robots()},
             {"user_info", {{"user_name", "Me"}, {"wallet", "5000"}, {"profile_url", ""}, {"vip_level", 4}}},
             {"last_win_cards", {"26", "3", "0", "17", "32", "11", "8", "19", "36", "5", "14", "22"}}});
    f.Advance(0.6);
    std::vector<std::string> shots;
    shots.push_back(s.Shot("rl_waiting"));
    f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL204417"}, {"timer", 12}});
    f.Advance(0.7);
    shots.push_back(s.Shot("rl_betting_banner"));
    f.Advance(1.4);
    f.Tap(f.N("Coin_100"));
    f.Frame();
    f.Tap(f.N("17_b"));
    f.Frame();
    struct Bet {
        const char* who;
        const char* side;
        const char* amount;
    };
    const Bet bets[] = {{"me", "17", "100"},     {"r0", "red", "500"},    {"r2", "1st12", "1000"}, {"x1", "0", "50"},
                        {"r3", "col2", "10"},    {"x2", "black", "5000"}, {"r5", "23", "100"},     {"me", "odd", "10"},
                        {"x3", "19to36", "500"}, {"r1", "8", "50"},       {"r4", "3rd12", "100"},  {"me", "32", "50"}};
    int total = 0;
    for (const Bet& b : bets) {
        total += std::atoi(b.amount);
        f.Bet(b.who, b.side, b.amount, total);
        f.Advance(0.12);
    }
    f.Advance(0.4);
    shots.push_back(s.Shot("rl_betting"));

    f.Advance(6.0);  // the last three seconds
    shots.push_back(s.Shot("rl_last_seconds"));
    f.Advance(3.0);
    f.Event("ROULETTE_START_SPIN", {{"win_card", 17}, {"timer", 21}});
    f.Advance(1.5);
    shots.push_back(s.Shot("rl_spin"));
    f.Advance(3.4);  // the ball has dropped
    shots.push_back(s.Shot("rl_spin_drop"));
    f.Advance(3.3);  // 8.2 s: in the pocket, the plate out
    shots.push_back(s.Shot("rl_spin_number"));

    f.Advance(2.5);
    f.Event("ROULETTE_WINNER_DECLARE",
            {{"all_winner_slots", {"17", "1to18", "2nd12", "black", "col2", "odd"}},
             {"last_win_cards", {"17", "26", "3", "0", "17", "32", "11", "8", "19", "36", "5", "14"}}});
    f.Advance(0.9);
    shots.push_back(s.Shot("rl_result"));

    f.Advance(1.0);
    f.Event("ROULETTE_WINNERS_INFO",
            {{"users_bets", {{"me", 3460}, {"r3", 20}, {"x2", 5000}, {"r0", -500}, {"r2", -1000}, {"x1", -50}}}});
    f.Advance(0.75);
    shots.push_back(s.Shot("rl_payout_gather"));
    f.Advance(1.05);
    shots.push_back(s.Shot("rl_payout"));

    f.Advance(2.0);
    f.Event("ROULETTE_INIT_GAME", {{"timer", 3}, {"user_lists", Robots()}});
    f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL204418"}, {"timer", 12}});
    f.Advance(2.0);
    f.Tap(f.N("BTN_GROUP_LIST"));
    f.Event("ROULETTE_JOINED_USER_LISTS", {{"user_joins", tvtest::OnlineUsers()}});
    f.Advance(0.5);
    shots.push_back(s.Shot("rl_online_users"));
    s.Walk(shots, {{"BTN_CLOSE", 0.4},
                   {"Open_Manu", 0.5, "rl_menu"},
                   {"Rules_Open", 0.5, "rl_rules"},
                   {"Rules_Close", 0.4},
                   {"Close_Manu", 0.5},
                   {"Exit_Game", 0.5, "rl_leave"}});

    for (auto& p : shots) ExpectPicture(p);
}

// The table's own words in Telugu, the longest of the six languages: the
// felt, the rules and the leave dialog.
TEST(RLScreens, TheTableInTelugu) {
    Screens s(rltest::Options{.language = 5});
    rltest::RLFixture& f = *s.f;
    f.Frame();
    f.Join("winner_declare_done", 2, Robots(), 8);
    f.Advance(0.6);
    std::vector<std::string> shots;
    shots.push_back(s.Shot("rl_te_waiting"));
    s.Walk(shots, {{"Open_Manu", 0.5},
                   {"Rules_Open", 0.5, "rl_te_rules"},
                   {"Rules_Close", 0.4},
                   {"Close_Manu", 0.5},
                   {"Exit_Game", 0.5, "rl_te_leave"}});
    for (auto& p : shots) ExpectPicture(p);
}

}  // namespace
