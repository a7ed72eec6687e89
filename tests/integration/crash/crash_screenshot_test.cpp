// The Crash scene rendered headlessly by the SDL backend at the moments a
// player sees most: the countdown, the flight with other players cashing
// out, a cash-out, a crash with the bet lost, automatic betting, the keypad
// and the panels. The pictures are kept under the build folder for a person
// to look at; the test checks they were produced and are not blank.
#include <gtest/gtest.h>

#include "unit/crash/crash_fixture.h"
#include "support/screens.h"

namespace {

using Screens = tvtest::Screens<crashtest::CrashFixture>;
using tvtest::ExpectPicture;

Json History() {
    Json h = Json::array();
    for (const char* r :
         {"1.42|a", "3.07|b", "1.00|c", "12.56|d", "2.00|e", "1.18|f", "5.4|g", "1.91|h", "2.33|i", "1.05|j"})
        h.push_back(r);
    return h;
}

TEST(CrashScreens, CountdownFlightCashOutCrashAndPanels) {
    Screens s;
    crashtest::CrashFixture& f = *s.f;
    f.Join({{"game_id", "c3f1a2b49e77"}, {"last_win_cards", History()}});
    f.Countdown(10);
    f.Advance(2.4);
    f.Tap("OnPlaceBet_500");
    f.Tap("OnPlaceBet_100");
    f.Advance(0.3);
    std::vector<std::string> shots;
    shots.push_back(s.Shot("crash_countdown"));
    f.Tap("GuessButtonClick");
    f.Advance(8.4);
    f.Fly(4.2f);
    f.Advance(3.0);
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Priya Sharma"}, {"crash_reward", 1.24}});
    f.Advance(0.4);
    shots.push_back(s.Shot("crash_flight"));
    f.Advance(2.6);
    f.Tap("CashOutButtonClick");
    f.Event("CRASH_CASH_OUT", {{"status", "complete"}, {"total_win_amount", f.C().currentVal * 600.0}});
    f.Event("UPDATED_WALLET", {{"total_wallet", 9400 + f.C().currentVal * 600.0}});
    f.Advance(0.5);
    shots.push_back(s.Shot("crash_cashout"));
    f.Advance(7.5);
    f.Event("CRASH_USER_CASH_OUT", {{"name", "Kabir Singh"}, {"crash_reward", 2.1}});
    f.Advance(0.5);
    shots.push_back(s.Shot("crash_high_flight"));
    f.Advance(26);
    shots.push_back(s.Shot("crash_crashed"));

    // The next round: automatic betting, then a loss.
    f.Event("CRASH_PLAN_CRASH", {{"last_win_cards", History()}});
    f.Event("CRASH_INIT_GAME", {{"game_id", "c3f1a2b49e78"}});
    f.Countdown(10);
    f.Frame();
    f.Tap("GameMode_true");
    f.Tap("OnPlaceBet_1000");
    for (int i = 0; i < 15; ++i) f.Tap("UpProfitCondition");
    for (int i = 0; i < 10; ++i) f.Tap("UpLossCondition");
    f.Tap("Flee_Keypad");
    f.Advance(0.4);
    for (const char* k : {"back", "2", ".", "5"}) f.Tap(std::string("FleeKeyboardInput_") + k);
    shots.push_back(s.Shot("crash_keypad"));
    f.Tap("FleeKeyboardInput_done");
    f.Advance(0.4);
    f.Tap("ClickToStartStopButtonClick");
    f.Advance(0.3);
    shots.push_back(s.Shot("crash_auto"));
    f.Advance(10.8);
    f.Fly(1.6f);
    f.Advance(8);
    shots.push_back(s.Shot("crash_auto_lost"));

    f.Tap("Open_Full_History");
    Json report = Json::array();
    for (int r = 0; r < 8; ++r) {
        Json row = Json::array();
        for (int k = 0; k < 5; ++k) row.push_back(History()[static_cast<size_t>((r * 5 + k) % 10)]);
        report.push_back({{"result", row}});
    }
    f.Event("CRASH_RESULT_HISTORY", {{"report", report}});
    f.Advance(0.5);
    shots.push_back(s.Shot("crash_history"));
    s.Walk(shots, {{"Close_Full_History", 0.4},
                   {"Open_Manu", 0.5, "crash_menu"},
                   {"Rules_Open", 0.5, "crash_rules"},
                   {"Rules_Close", 0.4},
                   {"Close_Manu", 0.5},
                   {"Open_Popup", 0.5, "crash_leave"}});
    for (auto& p : shots) ExpectPicture(p);
}

TEST(CrashScreens, TheGameInAnotherScript) {
    Screens s(crashtest::Options{.language = 5});
    crashtest::CrashFixture& f = *s.f;
    f.Join({{"game_id", "c3f1a2b49e79"}, {"last_win_cards", History()}});
    f.Countdown(10);
    f.Advance(1.5);
    f.Tap("OnPlaceBet_50");
    f.Tap("GuessButtonClick");
    f.Advance(0.3);
    ExpectPicture(s.Shot("crash_telugu"));
}

}  // namespace
