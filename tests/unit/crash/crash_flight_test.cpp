// The flight screen on the fake clock: the multiplier law and the crash, the
// flee target, the floating amounts, other players' cash-outs, resumed
// flights on their path and the axes that scroll after the path's 10 s.
#include <gtest/gtest.h>

#include <map>

#include "crash_fixture.h"
#include "games/crash/crash_sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween.h"

namespace {

using crashtest::CrashFixture;

// A manual bet of `amount` built and confirmed during the countdown, in play
// once the countdown has run, then the flight to `crash`.
void BetAndFly(CrashFixture& f, int amount, float crash, float flee = 0) {
    f.Countdown(10);
    f.Frame();
    while (f.C().betAmount < amount) f.Tap("OnPlaceBet_50");
    f.C().fleeConditionValue = flee;
    f.Tap("GuessButtonClick");
    f.Advance(11.05);
    f.Fly(crash);
}

TEST(CrashFlight, CrashesOnTheFirstFrameAboveThePointAndShowsThePointExactly) {
    struct Case {
        float crash;
        double before;  // seconds of flight still short of the crash
    };
    for (const Case c : {Case{1.00f, 0.0}, Case{2.00f, 12.49}, Case{1.37f, 4.6}}) {
        SCOPED_TRACE(c.crash);
        CrashFixture f;
        f.Join();
        f.CountdownAndFly(c.crash);
        if (c.before > 0) {
            f.Advance(c.before);
            EXPECT_FALSE(f.C().isCrashed);
            EXPECT_TRUE(f.Shown("Rocket"));
        }
        f.Advance(2.0 / 60);
        EXPECT_TRUE(f.C().isCrashed);
        EXPECT_FALSE(f.C().isFlying);
        EXPECT_FLOAT_EQ(f.C().currentVal, c.crash);
        char want[16];
        std::snprintf(want, sizeof want, "%.2fx", c.crash);
        EXPECT_EQ(f.Text("valueText"), want);
        EXPECT_FALSE(f.Shown("Rocket"));
        EXPECT_TRUE(f.Shown("RocketBlast"));
        EXPECT_EQ(f.N("valueBg")->Img().color, (tv::Color{1, 0, 0, 1}));
        EXPECT_TRUE(f.Shown("Txt_Crashed"));
        EXPECT_EQ(Crash_SoundManager::Inst->SFXAudio->lastPlayed, "pkg:crash/crash_sfx_1");
        // Later frames leave the crashed display alone.
        f.Advance(1);
        EXPECT_EQ(f.Text("valueText"), want);
    }
}

TEST(CrashFlight, TheMultiplierGrowsByEightHundredthsASecond) {
    CrashFixture f;
    f.Join();
    f.CountdownAndFly(5);
    for (double t : {1.0, 3.25, 12.5}) {
        f.Advance(t - f.C().FlightSeconds());
        EXPECT_NEAR(f.C().currentVal, 1 + 0.08 * f.C().FlightSeconds(), 1e-4) << t;
    }
    EXPECT_EQ(f.Text("valueText"), "2.00x");
}

TEST(CrashFlight, AFleeTargetHidesTheCashOutWhenReachedAndTheServerCashesOut) {
    CrashFixture f;
    f.Join();
    BetAndFly(f, 100, 2.4f, 1.5f);
    EXPECT_TRUE(f.Shown("CashOutButtonClick"));
    f.Advance(6.2);
    EXPECT_TRUE(f.Shown("CashOutButtonClick"));
    f.Advance(0.1);  // 6.3 s: past 1.50x
    EXPECT_FALSE(f.Shown("CashOutButtonClick"));
    EXPECT_TRUE(f.C().isCashOut);
    EXPECT_TRUE(f.Sent("CRASH_CASH_OUT").empty());
    f.Advance(12);
    ASSERT_TRUE(f.C().isCrashed);
    EXPECT_NE(f.Text("winningsText"), "-100.00");
}

TEST(CrashFlight, AnOpenBetAtTheCrashShowsItsLossSinkingInRedAndALaterWinInTheLaidOutColour) {
    CrashFixture f;
    f.Join();
    const tv::Color laidOut = f.N("winningsText")->Txt().color;
    BetAndFly(f, 100, 1.2f);
    f.Advance(2.6);
    ASSERT_TRUE(f.C().isCrashed);
    tv::Node* label = f.N("winningsText");
    EXPECT_EQ(label->Txt().text, "-100.00");
    EXPECT_EQ(label->Txt().color, (tv::Color{1, 0, 0, 1}));
    EXPECT_FALSE(f.Shown("CashOutButtonClick"));
    f.Advance(0.5);
    EXPECT_GT(label->position.y, 2.f);  // sinking
    EXPECT_GT(label->alpha, 0.9f);
    f.Advance(0.6);
    EXPECT_NEAR(label->position.y, 10.f, 0.01f);
    f.Advance(0.5);
    EXPECT_LT(label->alpha, 0.05f);

    f.Event("CRASH_CASH_OUT", {{"status", "complete"}, {"total_win_amount", "1234.5"}});
    EXPECT_EQ(label->Txt().text, "+1234.50");
    EXPECT_EQ(label->Txt().color, laidOut);
    f.Advance(1.05);
    EXPECT_NEAR(label->position.y, -10.f, 0.01f);  // rising
}

TEST(CrashFlight, OtherPlayersCashOutsGetOneLabelEveryHalfSecondAtTheRocket) {
    CrashFixture f;
    f.Join();
    f.CountdownAndFly(2);
    f.Advance(2);
    auto labels = [&] {
        int n = 0;
        for (auto& c : f.N("Graph")->children) n += c->name == "OtherUserCashout" && !c->PendingDestroy();
        return n;
    };
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Priya"}, {"crash_reward", "1.5"}});
    f.Advance(0.2);
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Rohit"}, {"crash_reward", 1.52}});
    EXPECT_EQ(labels(), 1);
    tv::Node* first = nullptr;
    for (auto& c : f.N("Graph")->children)
        if (c->name == "OtherUserCashout") first = c.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FindChild("Text")->Txt().text, "Priya_1.50x");
    f.Advance(0.4);
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Meera"}, {"crash_reward", 1.6}});
    EXPECT_EQ(labels(), 2);
    f.Advance(1.2);
    f.Frame();
    EXPECT_EQ(labels(), 1);  // the first is gone after its 1.5 s
    // No flight, no label.
    f.Advance(10);
    ASSERT_TRUE(f.C().isCrashed);
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Late"}, {"crash_reward", 2.9}});
    f.Advance(1.6);
    EXPECT_EQ(labels(), 0);
}

TEST(CrashFlight, AResumedFlightContinuesFromTheWaypointOfItsElapsedTime) {
    struct Case {
        float sec;
        int placedAt;     // the waypoint the rocket stands on once resumed (-1: where it was)
        size_t curve;     // points of the Bezier segments drawn for the part already flown
        double reachEnd;  // seconds until the rocket stands at the path's end
    };
    const Case cases[] = {
        {4.2f, 3, 1 + 100, 5.8},  // one segment on waypoints 0-3, sampled 100 times
        {3.7f, 2, 0, 6.3},        // three earlier waypoints: no curve
        {0.5f, -1, 0, 9.5},       // within the first second: the whole path
        {12.f, 10, 1 + 100, 0},   // past the path: at its end at once, the path drawn as 4 segments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sec);
        CrashFixture f;
        const std::vector<tv::Vec2> wp = f.C().points;
        ASSERT_EQ(wp.size(), 11u);
        const tv::Vec2 before = f.N("Rocket")->position;
        // Joined with 25 - sec of the 25 s flight left.
        f.Join({{"game_state", "start_plan"},
                {"win_card", 25},
                {"timer", 25 - c.sec},
                {"win_info", {{"crash_reward", "3"}, {"sec", c.sec}}}});
        EXPECT_FALSE(f.C().isFlying);  // on the next frame
        f.Frame();
        ASSERT_TRUE(f.C().isFlying);
        EXPECT_EQ(f.C().pathPoints.size(), c.curve);
        EXPECT_EQ(f.N("Rocket")->position, c.placedAt >= 0 ? wp[static_cast<size_t>(c.placedAt)] : before);
        EXPECT_NEAR(f.C().FlightSeconds(), c.sec, 1e-4);
        if (c.reachEnd > 0.5) {
            f.Advance(c.reachEnd - 0.3);
            EXPECT_GT((f.N("Rocket")->position - wp.back()).Length(), 3.f);
        }
        f.Advance(0.4);
        EXPECT_LT((f.N("Rocket")->position - wp.back()).Length(), 0.5f);
        // The multiplier counts from the true start.
        EXPECT_NEAR(f.C().currentVal, 1 + 0.08f * (c.sec + std::max(0.4, c.reachEnd + 0.1)), 0.01f);
    }
}

TEST(CrashFlight, JoiningAFlightTakesItsElapsedTimeFromTheServersNumbers) {
    struct Case {
        Json winCard, timer;
        bool flies;
        float elapsed;
    };
    const Case cases[] = {
        {12, 4, true, 8},       // 8 s into a 12 s flight
        {12, 15, true, 0},      // more time left than the flight: from its start
        {"", 4, false, 0},      // no length: nothing to resume
        {12, "soon", true, 0},  // no time left to read: from the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winCard.dump() + " " + c.timer.dump());
        CrashFixture f;
        f.Join({{"game_state", "start_plan"},
                {"win_card", c.winCard},
                {"timer", c.timer},
                {"win_info", {{"crash_reward", 9}}},
                {"bet_info", {{"status", "pendding"}}}});
        f.Frame();
        EXPECT_EQ(f.C().isFlying, c.flies);
        if (c.flies) {
            EXPECT_NEAR(f.C().FlightSeconds(), c.elapsed, 1e-4);
        }
        // The player's bet is in this flight: it can be cashed out at once.
        EXPECT_EQ(f.Shown("CashOutButtonClick"), c.flies);
        EXPECT_EQ(f.Shown("BlockUIFull"), c.flies);
    }
}

TEST(CrashFlight, TheRocketFacesItsWayAndTheTrailGrowsEveryFivePixels) {
    CrashFixture f;
    f.Join();
    f.CountdownAndFly(4);
    f.Advance(5);
    const auto& trail = f.C().LineRenderer->Line().points;
    ASSERT_GT(trail.size(), 20u);
    for (size_t i = 1; i < trail.size(); ++i) EXPECT_GT((trail[i] - trail[i - 1]).Length(), 5.f) << i;
    // Climbing to the right: a turn counter-clockwise between flat and straight up.
    EXPECT_GT(f.N("Rocket")->rotation, 5.f);
    EXPECT_LT(f.N("Rocket")->rotation, 90.f);
}

TEST(CrashFlight, AfterTenSecondsTheAxesScrollUnderTheRocket) {
    CrashFixture f;
    f.Join();
    tv::Node* v = f.N("verticalGraph");
    tv::Node* h = f.N("horizontalGraph");
    const tv::Vec2 v0 = v->position, h0 = h->position;
    f.CountdownAndFly(4);
    f.Advance(9.9);
    EXPECT_EQ(v->position, v0);
    EXPECT_EQ(h->position, h0);
    f.Advance(2.1);  // 12 s
    const float e = static_cast<float>(f.C().FlightSeconds() - 10);
    EXPECT_NEAR(v->position.y - v0.y, 24 * e, 0.5f);
    EXPECT_NEAR(h->position.x - h0.x, -87.3f * e, 1.f);
    EXPECT_EQ(v->position.x, v0.x);
    EXPECT_EQ(h->position.y, h0.y);
    // The next round puts them back.
    f.Advance(30);
    f.Event("CRASH_INIT_GAME", {{"game_id", "R2"}});
    EXPECT_EQ(v->position, v0);
    EXPECT_EQ(h->position, h0);
    EXPECT_TRUE(f.C().LineRenderer->Line().points.empty());
    EXPECT_TRUE(f.Shown("gameStartIn"));
}

TEST(CrashFlight, AxisLabelsCountInStepsAlongTheirAxes) {
    CrashFixture f;
    std::vector<std::string> vertical, horizontal;
    for (auto& c : f.N("verticalGraph")->children)
        if (c->name == "AxisLabel") vertical.push_back(c->Txt().text);
    for (auto& c : f.N("horizontalGraph")->children)
        if (c->name == "AxisLabel") horizontal.push_back(c->Txt().text);
    ASSERT_EQ(vertical.size(), 100u);
    ASSERT_EQ(horizontal.size(), 100u);
    EXPECT_EQ((std::vector<std::string>(vertical.begin(), vertical.begin() + 4)),
              (std::vector<std::string>{"1x", "1.2x", "1.4x", "1.6x"}));
    EXPECT_EQ(vertical.back(), "20.8x");
    EXPECT_EQ((std::vector<std::string>(horizontal.begin(), horizontal.begin() + 3)),
              (std::vector<std::string>{"0s", "2s", "4s"}));
}

// A label that shows lies wholly inside the graph, on the plot's side of
// both axes: none is cut at the graph's edge or drawn over the other axis,
// before the flight and while the axes scroll.
TEST(CrashFlight, AxisLabelsShowOnlyInsideThePlot) {
    CrashFixture f;
    f.Join();
    tv::Node* graph = f.N("Graph");
    auto labels = [&](const char* layer) {
        std::map<std::string, float> alpha;
        for (auto& c : f.N(layer)->children)
            if (c->name == "AxisLabel" && c->ActiveInHierarchy()) alpha[c->Txt().text] = c->alpha;
        return alpha;
    };
    auto check = [&](const char* layer, bool vertical) {
        const tv::Vec2 half = graph->size * 0.5f;
        const tv::Vec2 x1 = f.N("HBar")->WorldPosition() - graph->WorldPosition();
        const tv::Vec2 y1 = f.N("VBar")->WorldPosition() - graph->WorldPosition();
        int shown = 0;
        for (auto& c : f.N(layer)->children) {
            if (c->name != "AxisLabel" || !c->ActiveInHierarchy() || c->alpha <= 0) continue;
            ++shown;
            const tv::Vec2 at = c->WorldPosition() - graph->WorldPosition();
            SCOPED_TRACE(c->Txt().text);
            EXPECT_GE(at.y - c->size.y / 2, -half.y);
            EXPECT_LE(at.y + c->size.y / 2, half.y);
            if (vertical) {
                EXPECT_GE(at.x - c->size.x / 2, -half.x);
                EXPECT_LE(at.y, x1.y + c->size.y / 2) << "not under the time axis";
            } else {
                EXPECT_LE(at.x + 20, half.x);
                EXPECT_GE(at.x, y1.x - c->size.x / 2) << "not over the multiplier axis";
            }
        }
        EXPECT_GE(shown, 5) << layer;
    };
    f.Frame();
    // Before the flight: 1x to 2x up the side, 2.2x would be cut at the top.
    const auto up = labels("verticalGraph");
    EXPECT_EQ(up.at("1x"), 1);
    EXPECT_EQ(up.at("2x"), 1);
    EXPECT_EQ(up.at("2.2x"), 0);
    EXPECT_EQ(labels("horizontalGraph").at("0s"), 1);
    check("verticalGraph", true);
    check("horizontalGraph", false);
    f.CountdownAndFly(30);
    for (double t : {5.0, 9.0, 10.0, 20.0}) {
        SCOPED_TRACE(t);
        f.Advance(t - f.C().FlightSeconds());
        check("verticalGraph", true);
        check("horizontalGraph", false);
    }
    // 20 s in, the axes have scrolled past their first labels.
    EXPECT_EQ(labels("verticalGraph").at("1x"), 0);
    EXPECT_EQ(labels("horizontalGraph").at("0s"), 0);
}

}  // namespace
