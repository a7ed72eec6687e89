// The Dragon Tiger table rendered headlessly by the SDL backend at the
// moments a player sees most: betting, the reveal with the winner lit, the
// payout, and the panels. The pictures are kept under the build folder for a
// person to look at; the test checks they were produced and are not blank.
#include <gtest/gtest.h>

#include "games/dragon_tiger/dt_manager.h"
#include "platform/audio/audio_source.h"
#include "session/state.h"
#include "unit/dragon_tiger/dt_fixture.h"
#include "support/screens.h"

namespace {

using Screens = tvtest::Screens<dttest::DTFixture>;
using tvtest::ExpectPicture;
using tvtest::Robots;

// Plays one round of the table from the server's side, feeding the events to the fixture by hand
// and moving its clock forward by fixed steps, so each picture is taken at a chosen moment. The
// order is that of a real round: table state, timer, bets, cards, winner, payout, next round. Each
// event builds on the table left by the ones before it, so moving a step changes the later
// pictures too. The panels come last, and the collected picture paths are checked at the end.
TEST(DTScreens, BettingRevealPayoutAndPanels) {
    Screens s;
    dttest::DTFixture& f = *s.f;
    // The bets and the payout below name the local player "me", so the id is in place before the
    // first frame and event.
    GS::Inst->_userData.Id = "me";
    f.Frame();
    f.Event(
        "DRAGON_TIGER_GAME_INFO",
        {{"game_id", "DT104416"},
         {"timer", 0},
         {"join_robots", Robots()},
         {"user_info", {{"user_name", "Me"}, {"wallet", "5000"}, {"profile_url", ""}, {"vip_level", 4}}},
         {"last_win_cards",
          {"dragon|heart-9&club-2", "tiger|spade-1&heart-5", "tie|club-7&spade-7", "dragon|heart-13&club-3",
           "dragon|spade-8&heart-2", "tiger|club-4&diamond-11", "tiger|heart-6&spade-10", "dragon|diamond-12&heart-1",
           "tie|spade-3&heart-3", "tiger|club-5&heart-8", "dragon|spade-9&heart-4", "tiger|heart-2&club-12"}},
         {"dis_total_bet_on_cards", Json::object()}});
    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT104417"}, {"timer", 12}});
    f.Advance(0.7);
    s.Shot("dt_betting_banner");
    f.Advance(1.4);
    f.Tap(f.N("Coin_100"));
    struct Bet {
        const char* who;
        const char* side;
        const char* amount;
    };
    const Bet bets[] = {{"me", "dragon", "100"}, {"r0", "dragon", "500"}, {"r2", "tiger", "1000"},
                        {"x1", "tie", "50"},     {"r3", "tiger", "10"},   {"x2", "dragon", "5000"},
                        {"r5", "dragon", "100"}, {"me", "tie", "10"},     {"x3", "tiger", "500"},
                        {"r1", "tiger", "50"},   {"r4", "dragon", "250"}, {"x4", "tiger", "100"}};
    // Running totals per side, since each bet event carries the table's sums after that bet. The
    // twelve bets end at dragon 5950, tie 60 and tiger 1660.
    int dragon = 0, tie = 0, tiger = 0;
    for (const Bet& b : bets) {
        const int a = std::atoi(b.amount);
        (std::string(b.side) == "dragon" ? dragon : std::string(b.side) == "tie" ? tie : tiger) += a;
        f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", b.who},
                                          {"side", b.side},
                                          {"user_total_bet", b.amount},
                                          {"dragon", std::to_string(dragon)},
                                          {"tie", std::to_string(tie)},
                                          {"tiger", std::to_string(tiger)}});
        f.Advance(0.12);
    }
    f.Advance(0.5);
    std::vector<std::string> shots;
    shots.push_back(s.Shot("dt_betting"));

    // With the earlier steps (0.7 + 1.4 + 12 × 0.12 + 0.5) this makes 12.04 seconds, just past the
    // 12 second timer, before the cards arrive.
    f.Advance(8.0);
    f.Event("DRAGON_TIGER_START_SPIN", {{"win_info", {{"first_card", "heart-12"}, {"second_card", "spade-7"}}}});
    f.Advance(0.2);
    shots.push_back(s.Shot("dt_reveal_turning"));
    f.Advance(0.8);
    // The winner follows the cards by one second of table time. The history is newest first: the
    // hand just dealt leads, then the first three of the opening list.
    f.Event("DRAGON_TIGER_WINNER_DECLARE",
            {{"win_card", "dragon"},
             {"last_win_cards",
              {"dragon|heart-12&spade-7", "dragon|heart-9&club-2", "tiger|spade-1&heart-5", "tie|club-7&spade-7"}}});
    f.Advance(0.9);
    shots.push_back(s.Shot("dt_reveal"));

    f.Advance(1.2);
    // Net results per user: "me" won 100 on dragon and lost 10 on tie, hence 90. One amount is
    // sent as a string, so both forms pass through the handler.
    f.Event("DRAGON_TIGER_WINNERS_INFO",
            {{"users_bets",
              {{"me", 90}, {"r0", 500}, {"x2", 5000}, {"r5", "100"}, {"r2", -1000}, {"r3", -10}, {"x1", -50}}}});
    f.Advance(0.45);
    shots.push_back(s.Shot("dt_payout_gather"));
    f.Advance(0.85);
    shots.push_back(s.Shot("dt_payout"));

    f.Advance(2.0);
    f.Event("DRAGON_TIGER_INIT_GAME", {{"user_lists", Robots()}});
    f.Advance(0.5);
    shots.push_back(s.Shot("dt_vs_screen"));

    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT104418"}, {"timer", 12}});
    f.Advance(2.0);
    f.Tap(f.N("Open_Full_History"));
    Json fights = Json::array(), annal = Json::array();
    const char* sides[] = {"dragon", "tiger", "tie", "dragon", "dragon", "tiger", "tiger", "dragon"};
    // Ranks stay within 1 to 13: i = 1 gives "tiger|heart-2&club-6". The sides simply repeat every
    // eight entries and aren't worked out from the ranks.
    for (int i = 0; i < 24; ++i)
        fights.push_back(std::string(sides[i % 8]) + "|heart-" + std::to_string(i % 13 + 1) + "&club-" +
                         std::to_string((i * 5) % 13 + 1));
    for (int c = 0; c < 16; ++c) {
        Json col = Json::array();
        for (int j = 0; j < 6; ++j) col.push_back(sides[(c * 3 + j * 5) % 8]);
        annal.push_back({{"result", col}});
    }
    // The sums and percentages agree: 44 + 12 + 40 = 96, 44 of 96 is 45.8% and 40 of 96 is 41.7%.
    f.Event("DRAGON_TIGER_RESULT_HISTORY",
            {{"summanry", {{"dragon_per", "45.8"}, {"tiger_per", "41.7"}}},
             {"result_sums", {{{"dragon", "44"}, {"tie", "12"}, {"tiger", "40"}, {"total", "96"}}}},
             {"figth", fights},
             {"annal", annal}});
    f.Advance(0.5);
    shots.push_back(s.Shot("dt_full_history"));
    f.Tap(f.N("Close_Full_History"));
    f.Advance(0.4);

    f.Tap(f.N("BTN_GROUP_LIST"));
    f.Event("DRAGON_TIGER_JOINED_USER_LISTS", {{"user_joins", tvtest::OnlineUsers()}});
    f.Advance(0.5);
    shots.push_back(s.Shot("dt_online_users"));
    // Each panel is closed before the next one opens, starting with the online users list still
    // showing from the last picture.
    s.Walk(shots, {{"BTN_CLOSE", 0.4},
                   {"Open_Manu", 0.5, "dt_menu"},
                   {"Rules_Open", 0.5, "dt_rules"},
                   {"Rules_Close"},
                   {"Close_Manu", 0.5},
                   {"Exit_Game", 0.5, "dt_leave"}});

    for (auto& p : shots) ExpectPicture(p);
}

}  // namespace
