// The Roulette table's round flow, driven by server events through the real
// dispatcher on the fake clock: joining in every phase, the two countdowns
// with the 3-2-1 pop-up, betting opening, the spin, the result, and events
// that carry nothing usable.
#include <gtest/gtest.h>

#include "games/roulette/rl_history_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_spin_wheel.h"
#include "games/roulette/rl_timer.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/automation/automation.h"
#include "platform/json/value.h"
#include "rl_fixture.h"

namespace {

using rltest::RLFixture;

// A null node counts as not shown, so a false result covers a missing node as well as one scaled
// down to half size or less.
bool Shown(tv::Node* n) { return n && n->scale.x > 0.5f; }

// Each case runs one countdown and compares the counter, the sound, the pop-up and the banner
// after every tick. The expectations are indexed by tick, not by digit, so one loop serves both
// kinds and both lengths.
TEST(RLCountdown, BettingCountdownClosesWithSoundPopUpsAndBannerThePlainOneOnlyCounts) {
    struct Case {
        float timer;
        const char* type;
        std::vector<std::string> digits;  // at the start, then after each second
        int soundAt;                      // tick that starts the closing sound (-1: never)
        std::vector<int> popAt;           // ticks that pop up their digit
        std::vector<int> bannerAt;        // ticks that play the stop banner
    };
    // With timer 10 the sound starts at tick 5 (digit 5), ticks 7 to 9 pop up 3, 2 and 1, and the
    // banner plays at tick 10 (digit 0). With timer 2 the opening digit 2 neither sounds nor pops;
    // the first tick, down to 1, does both. The extra zeros at the end check that the counter
    // stays at 0.
    const Case cases[] = {
        {10, "M", {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "0", "0"}, 5, {7, 8, 9}, {10}},
        {2, "M", {"2", "1", "0", "0", "0"}, 1, {1}, {2}},
        {10, "N", {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "0", "0"}, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.timer));
        RLFixture f;
        // The counter is set up before the countdown begins and read through the pointer later, so
        // it holds the running total of plays for this case.
        int* stopBanners = f.CountState(f.N("Stop_Bet_Anim"), "StartBet_Anim");
        tv::AudioSource* secondary = Roullate_SoundManager::Inst->SFX_OHERS;
        tv::Node* pop = f.N("Obj_Last3Sec");
        // "M" reaches its countdown by joining a table that is already taking bets, "N" through
        // the event that opens a new game. The status text checked next tells the two apart.
        if (std::string(c.type) == "M")
            f.Join("game_timer_start", c.timer);
        else
            f.Event("ROULETTE_INIT_GAME", {{"timer", c.timer}, {"user_lists", Json::array()}});
        EXPECT_EQ(f.Text("Txt_Timer_Status"), std::string(c.type) == "M" ? "Start Betting" : "Open Time");
        // Tick 0 is read right after the event, with no time passed. Tick n is then read n + 0.6
        // seconds in, for example tick 10 at 10.6 s.
        for (size_t tick = 0; tick < c.digits.size(); ++tick) {
            // Looked at 0.6 s after each tick: a pop-up has scaled up by then.
            if (tick) f.Advance(tick == 1 ? 1.6 : 1.0);
            EXPECT_EQ(f.Text("TXT_Timer_Counter_Pro"), c.digits[tick]) << "tick " << tick;
            // The play count is cumulative: it must become 1 at this tick and stay there, so a
            // sound restarted on a later tick fails the check.
            const bool sound = c.soundAt >= 0 && static_cast<int>(tick) >= c.soundAt;
            EXPECT_EQ(secondary->playCount, sound ? 1 : 0) << "tick " << tick;
            // Unlike the sound, the pop-up is matched on exact ticks. After the 1 it must be
            // hidden again by the time the counter is read at 0.
            const bool popped = std::find(c.popAt.begin(), c.popAt.end(), static_cast<int>(tick)) != c.popAt.end();
            EXPECT_EQ(Shown(pop), popped) << "tick " << tick;
            if (popped) {
                EXPECT_EQ(f.Text("Tmp_Last3Sec"), c.digits[tick]);
            }
            // Adds up the banners due so far. For timer 10 that is 0 up to tick 9 and 1 from tick
            // 10 on, which also catches a banner played twice.
            int banners = 0;
            for (int b : c.bannerAt) banners += static_cast<int>(tick) >= b;
            EXPECT_EQ(*stopBanners, banners) << "tick " << tick;
            if (banners) {
                EXPECT_FALSE(secondary->isPlaying()) << "the closing sound stops with the banner";
            }
        }
        EXPECT_FALSE(Roullate_Timer::Inst->IsInvoking("Tick")) << "the countdown stopped";
        if (c.soundAt >= 0) {
            EXPECT_EQ(secondary->lastPlayed, RL_Asset("rl_sfx_41"));
        }
    }
}

TEST(RLJoin, InTheSpinWithMoreThan17SecondsLeftTheWheelTurnsElseThePlayerWaits) {
    // The two values sit on either side of the limit: exactly 17 still waits, 17.5 spins.
    for (float left : {17.f, 17.5f}) {
        SCOPED_TRACE(left);
        RLFixture f;
        f.Join("start_spin", left, Json::array(), 12);
        EXPECT_EQ(f.Text("Txt_Timer_Status"), "Free Time");
        EXPECT_EQ(f.Text("TXT_Timer_Counter_Pro"), jv::ShortestFloat(left));
        // The waiting notice scales up over time, so it needs a moment before Shown can see it.
        f.Advance(0.4);
        const bool spins = left > 17;
        EXPECT_EQ(RouletteSpinWheel::Inst->Spinning(), spins);
        EXPECT_EQ(Shown(f.N("Wait_For_NewRound")), !spins);
        EXPECT_TRUE(Roullate_Manager::Inst->InfoSetup);
        if (!spins) {
            // The ball lies in the number's pocket at once.
            tv::Node* ball = RouletteSpinWheel::Inst->Ball();
            // World positions are compared because local ones only mean the same thing under a
            // common parent.
            const tv::Vec2 d = ball->WorldPosition() - RouletteSpinWheel::Inst->Pocket(12)->WorldPosition();
            EXPECT_LT(std::hypot(d.x, d.y), 0.01f);
        }
    }
}

// After checking the phase joined in, each case goes on to a new countdown, which must take bets
// whatever the table did before.
TEST(RLJoin, EveryPhaseShowsItsStatusAndOnlyALiveCountdownTakesBets) {
    struct Case {
        const char* state;
        const char* status;
        bool waits;
        bool takesBets;
    };
    // The last state is one the table does not know: it keeps the joining text, shows no waiting
    // notice and draws no chips.
    const Case cases[] = {
        {"game_timer_start", "Start Betting", false, true},
        {"winner_declare_done", "Open Time", true, false},
        {"somewhere_else", "Joining the table...", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        RLFixture f;
        // Set beforehand so that the check below proves the join itself clears it, in the unknown
        // state too.
        f.gs->Rejoin = true;
        f.Join(c.state, 12);
        f.Advance(0.4);
        EXPECT_EQ(f.Text("Txt_Timer_Status"), c.status);
        EXPECT_EQ(Shown(f.N("Wait_For_NewRound")), c.waits);
        EXPECT_EQ(f.Text("TxtGameID"), "RL100001");
        EXPECT_FALSE(f.gs->Rejoin);
        f.Bet("x1", "red", "50", 50);
        f.Advance(0.2);
        EXPECT_EQ(f.Chips("red").size(), c.takesBets ? 1u : 0u);
        // The next countdown opens the table to bets.
        f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL100002"}, {"timer", 10}});
        // The same bet again. In the first case a chip already lay on red, so a count of 1 instead
        // of 2 shows that the old one went.
        f.Bet("x1", "red", "50", 50);
        f.Advance(0.2);
        EXPECT_EQ(f.Chips("red").size(), 1u) << "chips of the last round are cleared, the new bet drawn";
    }
}

TEST(RLRound, BettingOpensClearsTheTableAndTheSpinZoomsOntoTheWheel) {
    RLFixture f;
    f.Join("winner_declare_done", 0);
    f.Event("ROULETTE_INIT_GAME", {{"timer", 3}, {"user_lists", Json::array()}});
    f.Advance(0.4);
    EXPECT_TRUE(Shown(f.N("Wait_For_NewRound")));
    f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL100002"}, {"timer", 20}});
    f.Bet("x1", "7", "100", 100);
    f.Advance(1.6);
    EXPECT_EQ(f.Text("Txt_TotalBet"), "100");
    ASSERT_EQ(f.Chips("7_b").size(), 1u);
    // These counters start only after the first countdown has opened, so the start banner expected
    // below is 1 and not 2.
    int* starts = f.CountState(f.N("Start_Bet_Anim"), "StartBet_Anim");
    int* zoomIn = f.CountState(f.N("Table"), "Table_Anim_Start");
    int* zoomOut = f.CountState(f.N("Table"), "Table_Anim_Stop");
    f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL100003"}, {"timer", 20}});
    // The banner and the texts must change with the event itself, without time passing. The chips
    // and the waiting notice are looked at 0.4 s later.
    EXPECT_EQ(*starts, 1);
    EXPECT_EQ(f.Text("TxtGameID"), "RL100003");
    EXPECT_EQ(f.Text("Txt_TotalBet"), "0");
    EXPECT_EQ(f.Text("Txt_Timer_Status"), "Start Betting");
    f.Advance(0.4);
    EXPECT_TRUE(f.Chips("7_b").empty());
    EXPECT_FALSE(Shown(f.N("Wait_For_NewRound")));

    f.Event("ROULETTE_START_SPIN", {{"win_card", 7}, {"timer", 20}});
    EXPECT_EQ(f.Text("Txt_Timer_Status"), "Free Time");
    EXPECT_EQ(f.Text("TXT_Timer_Counter_Pro"), "20");
    EXPECT_EQ(*zoomIn, 1);
    EXPECT_TRUE(RouletteSpinWheel::Inst->Spinning());
    f.Advance(1.0);
    EXPECT_GT(f.N("Table")->scale.x, 1.2f) << "zoomed onto the wheel";
    // Ten seconds after the spin began, the ball has come to rest before the result arrives.
    f.Advance(9);
    f.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", {"7", "red"}}, {"last_win_cards", {"7", "0", "26"}}});
    EXPECT_EQ(*zoomOut, 1);
    f.Advance(1);
    EXPECT_FLOAT_EQ(f.N("Table")->scale.x, 1);
    // The history keeps the order of last_win_cards: its first entry lands on card 0 and its third
    // on card 2.
    EXPECT_EQ(f.Text("Roullate_Hist_Card_0/Txt_Hist_No"), "7");
    EXPECT_EQ(f.Text("Roullate_Hist_Card_2/Txt_Hist_No"), "26");
}

// The banner on top through a whole round as the server times it: "Free
// Time" counts down from the spin through the result and the payout (their
// events leave it running), "Open Time" counts the open time, then betting.
TEST(RLRound, TheTopCountdownRunsThroughEveryPhaseOfARound) {
    RLFixture f;
    f.Join("game_timer_start", 1);
    struct Step {
        double at;  // seconds after the spin began
        const char* event;
        Json data;
        const char* status;
        const char* digits;
    };
    // The digits are the event's timer less the whole seconds since: 21 at the spin gives 16 at
    // 5.5 s and 10 at 11.5 s. The open time starts from 3 at 18.5 s, so 1.5 s later it reads 2. A
    // result or payout that restarted the countdown would break the row.
    const Step steps[] = {
        {0, "ROULETTE_START_SPIN", {{"win_card", 7}, {"timer", 21}}, "Free Time", "21"},
        {5.5, nullptr, {}, "Free Time", "16"},
        {11.5, "ROULETTE_WINNER_DECLARE", {{"all_winner_slots", {"7"}}, {"last_win_cards", {"7"}}}, "Free Time", "10"},
        {14.5, "ROULETTE_WINNERS_INFO", {{"users_bets", Json::object()}}, "Free Time", "7"},
        {16.5, nullptr, {}, "Free Time", "5"},
        {18.5, "ROULETTE_INIT_GAME", {{"timer", 3}, {"user_lists", Json::array()}}, "Open Time", "3"},
        {20, nullptr, {}, "Open Time", "2"},
        {21.5, "ROULETTE_GAME_TIMER_START", {{"game_id", "RL100002"}, {"timer", 20}}, "Start Betting", "20"},
    };
    // Lets the one-second betting countdown run out before the spin, which is the zero point of
    // the step times.
    f.Advance(2);
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        f.Advance(s.at - now);
        now = s.at;
        // A step without an event only lets time pass and reads the banner again.
        if (s.event) f.Event(s.event, s.data);
        EXPECT_EQ(f.Text("Txt_Timer_Status"), s.status);
        EXPECT_EQ(f.Text("TXT_Timer_Counter_Pro"), s.digits);
    }
}

// Zoomed onto the wheel, the table is drawn only between the two columns of
// seats, and the screen beside it darkens with the felt's veil.
TEST(RLRound, TheZoomedTableStaysBetweenTheSeats) {
    RLFixture f;
    f.Join("game_timer_start", 1);
    f.Advance(2);
    tv::Node* band = f.N("Table_Band");
    tv::Node* felt = f.N("Felt");
    ASSERT_TRUE(band && band->clipChildren);
    // Edges measured from the screen's centre line.
    const float centre = band->WorldPosition().x;
    // Takes an edge through the node's own transform, so the zoom's scale is included. A side of
    // -1 is the left edge, 1 the right; the result is negative left of the centre line.
    auto edge = [&](tv::Node* n, float side) { return n->LocalToWorld({side * n->size.x / 2, 0}).x - centre; };
    auto rightEdge = [&](tv::Node* n) { return edge(n, 1); };
    EXPECT_LE(rightEdge(felt), rightEdge(band)) << "nothing of the table is cut at rest";
    for (int i = 0; i < 6; ++i) {
        tv::Node* seat = f.N("Player_" + std::to_string(i));
        SCOPED_TRACE(seat->name);
        // Of a seat's two edges the one nearer the centre counts, and the absolute value lets the
        // left and right columns share one check.
        EXPECT_GE(std::min(std::fabs(edge(seat, -1)), std::fabs(edge(seat, 1))), rightEdge(band));
    }
    f.Event("ROULETTE_START_SPIN", {{"win_card", 7}, {"timer", 21}});
    // Sampled four times within the zoom's first second, so the two veils must match while they
    // fade and not only at the end.
    for (int i = 0; i < 4; ++i) {
        f.Advance(0.25);
        EXPECT_FLOAT_EQ(f.N("Zoom_Veil_Sides")->alpha, f.N("Zoom_Veil")->alpha);
    }
    EXPECT_GT(rightEdge(felt), rightEdge(band)) << "zoomed, the felt reaches past the band";
    EXPECT_EQ(f.N("Zoom_Veil_Sides")->alpha, 1);
    f.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", {"7"}}, {"last_win_cards", {"7"}}});
    f.Advance(1);
    EXPECT_EQ(f.N("Zoom_Veil_Sides")->alpha, 0);
    EXPECT_LE(rightEdge(felt), rightEdge(band));
}

TEST(RLRound, TheLossNoticeChangesNothing) {
    RLFixture f;
    f.Join("game_timer_start", 10);
    f.Advance(0.5);
    // The whole scene is compared as text. No time passes between the two dumps, so a ticking
    // counter or a running animation cannot cause a difference.
    const std::string before = tv::Automation::Dump(*f.rt->scenes.ActiveRoot()).dump();
    f.Event("ROULETTE__LOSE", {{"game_id", "RL100001"}, {"amount", 100}});
    EXPECT_EQ(tv::Automation::Dump(*f.rt->scenes.ActiveRoot()).dump(), before);
}

// Every Roulette event with data that is missing, of the wrong type or
// absurd: the table keeps playing, a later good round plays as usual.
TEST(RLMalformed, EveryEventWithUnusableDataLeavesTheTablePlaying) {
    const char* events[] = {
        "ROULETTE_GAME_INFO",  "ROULETTE_INIT_GAME",      "ROULETTE_GAME_TIMER_START",  "ROULETTE_BET_INFO",
        "ROULETTE_START_SPIN", "ROULETTE_WINNER_DECLARE", "ROULETTE_WINNERS_INFO",      "ROULETTE__LOSE",
        "ROULETTE_JOIN_USERS", "ROULETTE_LEAVE_USERS",    "ROULETTE_JOINED_USER_LISTS", "ROULETTE_PLACE_BET"};
    // Every payload goes to every event, 120 pairs in all. Some are no object, others have the
    // right keys with wrong types, and 37, -1 and 7.5 are numbers that no pocket has.
    const Json bad[] = {
        Json(),
        "not an object",
        Json::array({1, 2}),
        Json::object(),
        {{"game_state", 7}, {"timer", "soon"}, {"win_card", "seven"}, {"join_robots", "x"}, {"user_info", 3}},
        {{"win_card", 37}, {"timer", -5}, {"all_winner_slots", {{{"x", 1}}, Json(), 7}}, {"last_win_cards", "0,1"}},
        {{"win_card", 7.5}, {"users_bets", {{"me", "lots"}, {"x", Json::array()}}}, {"user_lists", {1, "a"}}},
        {{"user_id", Json::object()}, {"side", Json::array()}, {"user_total_bet", "NaN"}, {"total_bet", Json()}},
        {{"_id", Json::object()}, {"user_joins", {{{"_id", 5}, {"vip_level", "null"}}, "x"}}},
        {{"win_card", -1}, {"last_win_cards", {Json::object(), "3", Json::array()}}},
    };
    RLFixture f;
    f.Join("game_timer_start", 10, Json::array({rltest::Player("r0", 1000)}));
    for (const char* en : events)
        for (const Json& data : bad) {
            SCOPED_TRACE(std::string(en) + " " + data.dump());
            f.Event(en, data);
            // A little time after each event lets work it started run on frames before the next
            // one comes.
            f.Advance(0.05);
        }
    // Time for countdowns and spins begun by the bad events to run out, so that the good round
    // starts from a settled table.
    f.Advance(12);
    ASSERT_EQ(tv::Scenes().ActiveName(), "Roulette");
    f.Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL200000"}, {"timer", 10}});
    f.Bet("me", "odd", "100", 100);
    f.Event("ROULETTE_START_SPIN", {{"win_card", 9}, {"timer", 15}});
    f.Advance(9);
    tv::Node* ball = RouletteSpinWheel::Inst->Ball();
    const tv::Vec2 d = ball->WorldPosition() - RouletteSpinWheel::Inst->Pocket(9)->WorldPosition();
    // The tolerance is wider than for a ball placed at once on joining, because this one has come
    // through a full spin and turns with the wheel.
    EXPECT_LT(std::hypot(d.x, d.y), 0.05f);
    f.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", {"9", "odd"}}, {"last_win_cards", {"9"}}});
    f.Event("ROULETTE_WINNERS_INFO", {{"users_bets", {{"me", 100}}}});
    f.Advance(2);
    EXPECT_EQ(f.Text("MyUser/Win_Plus_Minus_Anim/TxtPlusMinus"), "+100");
    EXPECT_EQ(f.Text("Roullate_Hist_Card_0/Txt_Hist_No"), "9");
}

TEST(RLRound, AWinningNumberWithoutAPocketSpinsNothingAndSaysSoOnce) {
    // One number above the wheel's range, one below it, one that is text and one with a fraction.
    for (const Json& card : {Json(37), Json(-3), Json("x"), Json(7.5)}) {
        SCOPED_TRACE(card.dump());
        RLFixture f;
        f.Join("game_timer_start", 10);
        // Capturing starts after the join, so only lines logged from the spin event on are
        // counted.
        rltest::LogCapture log;
        f.Event("ROULETTE_START_SPIN", {{"win_card", card}, {"timer", 15}});
        EXPECT_FALSE(RouletteSpinWheel::Inst->Spinning());
        // Either wording will do, depending on why the number was refused, but the two together
        // must add up to a single line.
        EXPECT_EQ(log.Count("win_card") + log.Count("no pocket"), 1) << ::testing::PrintToString(log.Lines());
        // The counter went from the join's 10 to the event's 15, so the rest of the event was
        // handled although the wheel stood still.
        EXPECT_EQ(f.Text("TXT_Timer_Counter_Pro"), "15") << "the round goes on";
    }
}

}  // namespace
