/*
 * These tests play the phases of a round against the clock: countdown, card reveal, winner lights
 * and set-up of the next round. Each phase is started by one server event and then runs on timers
 * and animations, so the order of events and the sums of the advances matter. Most checks come in
 * pairs just before and just after a change is due, which pins its moment. The last test sends
 * malformed data and then shows that a normal round still works.
 */
#include <gtest/gtest.h>

#include "dt_fixture.h"
#include "games/dragon_tiger/dt_card_view.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"

namespace {

using dttest::DTFixture;

// Gives the name of the picture the card shows now. Tests read it once while the card is face down
// and compare with that, so they need not know the name of the back.
std::string Shown(tv::Node* card) { return card->GetBehaviour<DT_CardView>()->sprite; }

TEST(DTCountdown, CountsDownWithClosingSoundStopBannerAndFreeTime) {
    struct Case {
        float timer;
        std::vector<std::string> labels;  // at the start, then after each second
        int soundAt;                      // tick that starts the closing sound (-1: never)
        std::vector<int> bannerAt;        // ticks that play the stop banner
    };
    // With 10 s the closing sound starts at tick 7, when 3 is shown, and the banner plays at 0.
    // With 2.5 s the label passes from 0.5 to -0.5 before "Free Time", and the banner plays at
    // both of those ticks. A timer of 0 goes on to "Free Time" with neither.
    const Case cases[] = {
        {10, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "Free Time", "Free Time"}, 7, {10}},
        {0, {"0", "Free Time", "Free Time"}, -1, {}},
        {2.5f, {"2.5", "1.5", "0.5", "-0.5", "Free Time", "Free Time"}, 1, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        DTFixture f;
        // The counter has to be in place before the join, since the join starts the countdown.
        int* stopBanners = f.CountState(f.N("Stop_Bet_Anim"), "StartBet_Anim");
        tv::AudioSource* closing = DT_SoundManager::Inst->SFX_OHERS;
        f.Join(c.timer);
        // Tick 0 is read straight after the join. The first wait is 1.05 s and the later ones 1 s,
        // so the 50 ms margin does not grow: tick 3 is read at 3.05 s.
        for (size_t tick = 0; tick < c.labels.size(); ++tick) {
            // Looked at 50 ms after each tick is due.
            if (tick) f.Advance(tick == 1 ? 1.05 : 1.0);
            const std::string want =
                c.labels[tick] == "Free Time" ? "Free Time" : "Start Betting : " + c.labels[tick] + "s";
            EXPECT_EQ(f.Text("TXT_Timer_Counter"), want) << "tick " << tick;
            // The play count must stay at 1 on the later ticks, so the closing sound is started
            // once and not again each second.
            const bool soundStarted = c.soundAt >= 0 && static_cast<int>(tick) >= c.soundAt;
            EXPECT_EQ(closing->playCount, soundStarted ? 1 : 0) << "tick " << tick;
            // Counts the banners due so far: in the 2.5 s case that is none at tick 1, one at tick
            // 2 and two from tick 3 on.
            int banners = 0;
            for (int b : c.bannerAt) banners += static_cast<int>(tick) >= b;
            EXPECT_EQ(*stopBanners, banners) << "tick " << tick;
            // The sound is stopped together with the banner.
            if (banners > 0) {
                EXPECT_FALSE(closing->isPlaying()) << "tick " << tick;
            }
        }
        // Without a closing sound there is no clip to compare.
        if (c.soundAt >= 0) {
            EXPECT_EQ(closing->lastPlayed, DT_Asset("dt_sfx_7"));
        }
    }
}

TEST(DTCountdown, NewBettingPhaseRestartsTheCountdownAndClearsTheTable) {
    DTFixture f;
    f.Join(15);
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "x1"}, {"side", "tie"}, {"user_total_bet", "50"}, {"tie", "50"}});
    f.Advance(0.5);
    ASSERT_EQ(f.N("TieBox")->FindChild("PFB_COINS") != nullptr, true);
    // Attached after the join, so the start banner of the first betting phase is not counted.
    int* startBanners = f.CountState(f.N("Start_Bet_Anim"), "StartBet_Anim");
    // The first countdown of 15 s is still running when this arrives. The timer comes as a string
    // here and as a number elsewhere, and both work.
    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT100002"}, {"timer", "8"}});
    EXPECT_EQ(f.Text("TXT_Timer_Counter"), "Start Betting : 8s");
    EXPECT_EQ(f.Text("TxtGameID"), "DT100002");
    EXPECT_EQ(*startBanners, 1);
    // The chip is gone from the area after one more frame, so the lookup waits for it.
    f.Frame();
    EXPECT_EQ(f.N("TieBox")->FindChild("PFB_COINS"), nullptr);
    // After one second the label has gone down by exactly one from 8, as it should with a single
    // countdown at work.
    f.Advance(1.05);
    EXPECT_EQ(f.Text("TXT_Timer_Counter"), "Start Betting : 7s");
}

// The left card turns from 180 to 360 degrees and is done by 0.35 s. The right card has not moved
// by then, is turning at 0.45 s and is done by 0.75 s. The face replaces the back on the way, not
// at the start or the end of a turn.
TEST(DTReveal, DragonCardTurnsFirstThenTigerWithFacesHalfwayIn) {
    DTFixture f;
    f.Join(15);
    tv::Node* left = DT_Manager::Inst->Left_Card;
    tv::Node* right = DT_Manager::Inst->Right_Card;
    const std::string back = Shown(left);
    EXPECT_FLOAT_EQ(left->rotationY, 180);
    EXPECT_TRUE(f.N("Dragon_FirCard")->active());

    f.Event("DRAGON_TIGER_START_SPIN", {{"win_info", {{"first_card", "heart-12"}, {"second_card", "spade-1"}}}});
    EXPECT_EQ(f.Text("TXT_Timer_Counter"), "Free Time");
    EXPECT_FALSE(f.N("Dragon_FirCard")->active());
    EXPECT_EQ(DT_SoundManager::Inst->SFXAudio->lastPlayed, DT_Asset("dt_sfx_1"));

    f.Advance(0.05);
    EXPECT_GT(left->rotationY, 180);
    // The card is already turning but must still show its back; a face put on at the start would
    // give the result away early.
    EXPECT_EQ(Shown(left), back);
    f.Advance(0.1);  // 0.15 s
    EXPECT_EQ(Shown(left), "heart-12");
    // The second card waits for the first, so it has to be untouched while the first one is
    // halfway.
    EXPECT_FLOAT_EQ(right->rotationY, 180);
    f.Advance(0.2);  // 0.35 s
    EXPECT_FLOAT_EQ(left->rotationY, 360);
    EXPECT_FLOAT_EQ(right->rotationY, 180);
    f.Advance(0.1);  // 0.45 s
    EXPECT_GT(right->rotationY, 180);
    EXPECT_EQ(Shown(right), back);
    f.Advance(0.1);  // 0.55 s
    EXPECT_EQ(Shown(right), "spade-1");
    f.Advance(0.2);
    EXPECT_FLOAT_EQ(right->rotationY, 360);

    // The next betting phase turns both back face down.
    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT100002"}, {"timer", 10}});
    EXPECT_EQ(Shown(left), back);
    // 180 degrees is the face-down position from which the next reveal starts.
    EXPECT_FLOAT_EQ(right->rotationY, 180);
}

// One card name that cannot be resolved must not hold up the other card, which still turns and
// shows its face.
TEST(DTReveal, UnknownCardLeavesTheBackAndTheCountdownWritesOverFreeTime) {
    DTFixture f;
    f.Join(5);
    const std::string back = Shown(DT_Manager::Inst->Left_Card);
    f.Event("DRAGON_TIGER_START_SPIN", {{"win_info", {{"first_card", "joker-0"}, {"second_card", "club-7"}}}});
    f.Advance(0.9);
    EXPECT_EQ(Shown(DT_Manager::Inst->Left_Card), back);
    EXPECT_EQ(Shown(DT_Manager::Inst->Right_Card), "club-7");
    // The reveal wrote "Free Time" without stopping the countdown. At 1.1 s after the join its
    // first tick has come, and 5 less 1 gives 4.
    f.Advance(0.2);  // the countdown's own tick at 1 s
    EXPECT_EQ(f.Text("TXT_Timer_Counter"), "Start Betting : 4s");
}

// A "win_card" that is neither dragon nor tiger is treated as a tie: the tie light goes on and
// there is no roar.
TEST(DTWinner, LightsAndRoarBySide) {
    struct Case {
        std::string winCard;
        bool dragon, tiger, tie;
        std::string roar;  // "" for none
    };
    const Case cases[] = {
        {"dragon", true, false, false, "Dragon_ROR"},
        {"tiger", false, true, false, "Tiger_ROR"},
        {"tie", false, false, true, ""},
        {"nobody", false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winCard);
        DTFixture f;
        f.Join(15);
        f.Event("DRAGON_TIGER_WINNER_DECLARE",
                {{"win_card", c.winCard}, {"last_win_cards", {"tiger|club-3&heart-9", "tie|spade-4&club-4"}}});
        EXPECT_EQ(f.N("DragonBox_Light")->active(), c.dragon);
        EXPECT_EQ(f.N("Dragon_LightCard")->active(), c.dragon);
        EXPECT_EQ(f.N("TigerBox_Light")->active(), c.tiger);
        EXPECT_EQ(f.N("Tiger_LightCard")->active(), c.tiger);
        EXPECT_EQ(f.N("TieBox_Light")->active(), c.tie);
        // The lights are on at once, but the roar starts between 0.45 s and 0.55 s after the event
        // and is hidden again by 1.85 s. Both roar nodes are checked each time, so the wrong one
        // showing would fail too.
        f.Advance(0.45);
        EXPECT_FALSE(f.N("Dragon_ROR")->active());
        EXPECT_FALSE(f.N("Tiger_ROR")->active());
        f.Advance(0.1);  // 0.55 s
        EXPECT_EQ(f.N("Dragon_ROR")->active(), c.roar == "Dragon_ROR");
        EXPECT_EQ(f.N("Tiger_ROR")->active(), c.roar == "Tiger_ROR");
        if (!c.roar.empty()) {
            EXPECT_EQ(DT_SoundManager::Inst->SFX_OHERS->lastPlayed, DT_Asset(c.dragon ? "dt_sfx_3" : "dt_sfx_4"));
        }
        f.Advance(1.3);  // 1.85 s
        EXPECT_FALSE(f.N("Dragon_ROR")->active());
        EXPECT_FALSE(f.N("Tiger_ROR")->active());
    }
}

TEST(DTWinner, RoundSetUpOpensTheVsScreenAndResetsTheTable) {
    DTFixture f;
    f.Join(15);
    // Lights the dragon's side first, so that the set-up has something to reset.
    f.Event("DRAGON_TIGER_WINNER_DECLARE", {{"win_card", "dragon"}, {"last_win_cards", Json::array()}});
    f.Event("DRAGON_TIGER_INIT_GAME", {{"user_lists", Json::array()}});
    f.Advance(0.4);
    EXPECT_TRUE(f.N("VS_SCREEN")->IsOpen());
    EXPECT_FALSE(f.N("DragonBox_Light")->active());
    // Set-up takes the table's cards away, and they come back with the next betting phase, as the
    // last check shows.
    EXPECT_FALSE(f.N("Dragon_FirCard")->active());
    EXPECT_EQ(f.Text("Txt_Total_Dragon_PlayCoin"), "");
    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT2"}, {"timer", 10}});
    // The start of betting closes the VS screen, which is gone within 0.15 s.
    f.Advance(0.15);
    EXPECT_FALSE(f.N("VS_SCREEN")->IsOpen());
    EXPECT_TRUE(f.N("Dragon_FirCard")->active());
}

}  // namespace

namespace {

// Sends each of twelve events with each of five bad payloads to a table with one seated player.
// Nothing may throw, and the seat must still be held by s1 afterwards.
TEST(DTBadData, MalformedEventsLeaveTheSeatsAloneAndTheTablePlaysOn) {
    DTFixture f;
    f.Join(15, Json::array({dttest::Player("s1", 300)}));  // explicit: one element could read as a copy
    const char* events[] = {
        "DRAGON_TIGER_GAME_INFO",         "DRAGON_TIGER_INIT_GAME",      "DRAGON_TIGER_GAME_TIMER_START",
        "DRAGON_TIGER_BET_INFO",          "DRAGON_TIGER_START_SPIN",     "DRAGON_TIGER_WINNER_DECLARE",
        "DRAGON_TIGER_WINNERS_INFO",      "DRAGON_TIGER_JOIN_USERS",     "DRAGON_TIGER_LEAVE_USERS",
        "DRAGON_TIGER_JOINED_USER_LISTS", "DRAGON_TIGER_RESULT_HISTORY", "UPDATED_WALLET"};
    // The first four payloads are not objects at all. The last is an object with the expected keys
    // but wrong types or broken texts, so it gets past a check for a missing key and reaches the
    // conversions.
    const Json junk[] = {nullptr,
                         42,
                         "text",
                         Json::array({1, 2}),
                         {{"timer", "soon"},
                          {"join_robots", "none"},
                          {"user_lists", {1, "x", nullptr}},
                          {"user_id", {{"a", 1}}},
                          {"side", 7},
                          {"user_total_bet", "lots"},
                          {"win_info", {{"first_card", 5}}},
                          {"users_bets", {{"s1", "much"}, {"", 10}}},
                          {"last_win_cards", {nullptr, 3}},
                          {"figth", {"|", "&", ""}},
                          {"annal", {{{"result", 9}}}},
                          {"summanry", "x"},
                          {"result_sums", {7}},
                          {"user_joins", {{{"_id", nullptr}}}},
                          {"_id", Json::array()},
                          {"total_wallet", "rich"},
                          {"wallet", "-"}}};
    for (const char* en : events)
        for (const Json& d : junk) {
            f.Event(en, d);
            // Running a little time after each event lets the steps it may have scheduled take
            // place, so a failure inside an animation shows up as well.
            f.Advance(0.05);
        }
    // Gives reveals and payouts that the bad events may have started time to finish before the
    // seats are read.
    f.Advance(2.0);
    std::vector<std::string> ids;
    for (auto* p : DT_Manager::Inst->Total_Player_OBJ_List) ids.push_back(p->ID);
    EXPECT_EQ(ids, (std::vector<std::string>{"s1", "", "", "", "", ""}));
    // Valid events follow, because surviving is not enough: the countdown, the lookup of the seat
    // and the totals have to work as before.
    f.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT9"}, {"timer", 5}});
    EXPECT_EQ(f.Text("TXT_Timer_Counter"), "Start Betting : 5s");
    f.Event("DRAGON_TIGER_BET_INFO",
            {{"user_id", "s1"}, {"side", "tiger"}, {"user_total_bet", "100"}, {"tiger", "100"}});
    EXPECT_EQ(f.Text("Txt_Total_Tiger_PlayCoin"), "100");
}

}  // namespace
