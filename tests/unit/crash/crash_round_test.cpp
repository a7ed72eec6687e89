// The round flow through the real dispatcher on the fake clock: the
// countdown's text and the moment the bet goes in, the end of the countdown,
// joining in every phase, the server's refusals and settings, and bad data.
#include <gtest/gtest.h>

#include "crash_fixture.h"
#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_sound_manager.h"
#include "games/crash/crash_timer.h"
#include "platform/audio/audio_source.h"

namespace {

using crashtest::CrashFixture;

// Taps the 100 button until the bet is reached, so `bet` should be a multiple of 100: 250 would
// end at 300. Call it while the panel takes bets; if the taps add nothing, the loop never ends.
void StartAuto(CrashFixture& f, int bet) {
    f.Tap("GameMode_true");
    while (f.C().betAmount < bet) f.Tap("OnPlaceBet_100");
    f.Tap("ClickToStartStopButtonClick");
}

TEST(CrashCountdown, TextShowsSecondsAndHundredths) {
    // Hundredths are cut, not rounded: 9.456 gives 45 and 1.999 gives 99. Times below zero read as
    // zero. Whole minutes are dropped, so 61.5 reads like 1.5, and the text alone cannot tell how
    // much time is left.
    const std::pair<float, const char*> cases[] = {
        {9.456f, "09:45s"}, {10.f, "10:00s"},   {1.999f, "01:99s"},
        {0.05f, "00:05s"},  {-0.01f, "00:00s"}, {61.5f, "01:50s"},
    };
    for (auto [t, want] : cases) EXPECT_EQ(Crash_Timer::Format(t), want) << t;
}

TEST(CrashCountdown, TheArmedBetGoesInOnceAtSecondOneAndIsInPlayASecondAfterTheEnd) {
    struct Case {
        float timer;
        int ringSeconds;      // the ring empties over the whole seconds
        bool submits;         // the whole second 1 comes
        double startNewGame;  // seconds after the event
    };
    // The ring runs over the timer's whole seconds and play starts one second after them: 7.5
    // gives a ring of 7 s and a start at 8 s. With 0.6 there is no whole second 1, so the armed
    // bet never goes out.
    for (const Case c : {Case{10, 10, true, 11}, Case{7.5f, 7, true, 8}, Case{0.6f, 0, false, 1}}) {
        SCOPED_TRACE(c.timer);
        CrashFixture f;
        f.Join();
        f.Countdown(c.timer);
        const double t0 = f.clock.Now();
        // The event alone does not write the time; the text changes from the next frame on.
        EXPECT_EQ(f.Text("gameStartInText"), "0s");
        f.Frame();
        f.Tap("OnPlaceBet_100");
        f.Tap("GuessButtonClick");
        // `texts` keeps the text after each frame and `atSend` the text of a frame in which a bet
        // went out, which ties the sending to what the player sees.
        std::vector<std::string> texts, atSend;
        float ringAtHalf = -1;
        // Stops just short of the expected start of play, so the checks below catch the state
        // right before it and the last 0.1 s steps over it.
        while (f.clock.Now() - t0 < c.startNewGame - 0.05) {
            const size_t before = f.Sent("CRASH_CASH_IN").size();
            f.Advance(1.0 / 60);
            texts.push_back(f.Text("gameStartInText"));
            if (f.Sent("CRASH_CASH_IN").size() > before) atSend.push_back(texts.back());
            // Samples the ring once, on the first frame at or past half its time: 5 s for the 10 s
            // timer, 3.5 s for 7.5. The -1 marks "not sampled yet".
            if (ringAtHalf < 0 && f.clock.Now() - t0 >= c.ringSeconds / 2.0)
                ringAtHalf = f.N("timerProgress")->Img().fillAmount;
        }
        if (c.timer >= 10) {
            // One frame into a 10 s countdown about 9.98 s are left, so the text has already
            // dropped to 09.
            EXPECT_EQ(texts.front().substr(0, 3), "09:");
        }
        EXPECT_EQ(texts.back(), "0s");
        ASSERT_EQ(atSend.size(), c.submits ? 1u : 0u);
        if (c.submits) {
            // The first frame that shows whole second 1.
            EXPECT_EQ(atSend[0].substr(0, 3), "01:");
            // Looks up the first "01:" text of the run and compares it whole, hundredths included,
            // with the text at sending. A bet sent some frames later in the same second would fail
            // here.
            const auto first01 =
                std::find_if(texts.begin(), texts.end(), [](auto& t) { return t.rfind("01:", 0) == 0; });
            EXPECT_EQ(*first01, atSend[0]);
            const Json d = f.Sent("CRASH_CASH_IN")[0]["data"];
            // Conditions the player has not set go out as 0; they are not left out of the message.
            EXPECT_EQ(d, (Json{{"amount", 100},
                               {"flee_condition", 0},
                               {"profit_on_stop", 0},
                               {"loss_on_stop", 0},
                               {"mode", "manual"}}));
            EXPECT_TRUE(f.Shown("BlockUIFull"));
        }
        if (c.ringSeconds > 0) {
            EXPECT_NEAR(ringAtHalf, 0.5f, 0.03f);
        }
        EXPECT_EQ(f.N("timerProgress")->Img().fillAmount, 0.f);
        // The countdown sequence ends n + 1 s after the event: the flight's
        // sound, and the bet (if the server has it) in play.
        EXPECT_FALSE(f.C().isBetting);
        f.Advance(0.1);
        // No answer from the server is played in this test, so a sent bet comes into play by the
        // clock alone. In the 0.6 s case nothing was sent and nothing comes into play.
        EXPECT_EQ(f.C().isBetting, c.submits);
        EXPECT_EQ(f.Shown("CashOutButtonClick"), c.submits);
        // The flight's sound belongs to the end of the countdown, not to the bet: it plays in the
        // 0.6 s case too.
        EXPECT_EQ(Crash_SoundManager::Inst->SFXAudio->lastPlayed, "pkg:crash/crash_sfx_0");
    }
}

TEST(CrashCountdown, AMinuteLongCountdownSendsTheBetInItsLastSecondsOnly) {
    CrashFixture f;
    f.Join();
    f.Countdown(62);
    f.Frame();
    f.Tap("OnPlaceBet_100");
    f.Tap("GuessButtonClick");
    f.Advance(0.9);  // 61.1 s left: the text reads "01:10s", its seconds gone round
    EXPECT_EQ(f.Text("gameStartInText").substr(0, 3), "01:");
    // The text shows second 01 here although more than a minute is left. Sending must go by the
    // time left, or the bet would leave a minute early.
    EXPECT_TRUE(f.Sent("CRASH_CASH_IN").empty());
    f.Advance(59.6);  // 1.5 s left
    // Exactly one: the first pass through "01:" sent nothing and the real second 1 sent the bet
    // once.
    ASSERT_EQ(f.Sent("CRASH_CASH_IN").size(), 1u);
    EXPECT_EQ(f.Text("gameStartInText").substr(0, 3), "01:");
}

TEST(CrashCountdown, ABetBuiltButNotConfirmedIsNotSentAndIsClearedAtSecondOne) {
    CrashFixture f;
    f.Join();
    f.Countdown(5);
    f.Frame();
    f.Tap("OnPlaceBet_500");
    EXPECT_EQ(f.Text("betAmountText"), "500");
    // Leaves 0.9 s of the 5, so whole second 1 has been passed. An unconfirmed bet is dropped
    // there and the panel is locked, just as it is for a confirmed one.
    f.Advance(4.1);
    EXPECT_TRUE(f.Sent("CRASH_CASH_IN").empty());
    EXPECT_EQ(f.Text("betAmountText"), "0");
    EXPECT_TRUE(f.Shown("BlockUIFull"));
}

TEST(CrashCountdown, AutomaticBettingSendsTheSameBetEveryRoundUntilStopped) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    f.Tap("GameMode_true");
    // One tap up for profit and two for loss give 1 and 2, so swapped fields would show in the
    // message. StartAuto taps the mode button again afterwards, and the conditions must survive
    // that.
    f.Tap("UpProfitCondition");
    f.Tap("UpLossCondition");
    f.Tap("UpLossCondition");
    StartAuto(f, 500);
    EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Stop");
    EXPECT_TRUE(f.Shown("BlockUIAutoMode"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Round 0 uses the countdown already running, in which the bet was built. Later rounds
        // start their own and touch no button, so their bets come from the automatic mode.
        if (round) f.Countdown(10);
        f.Advance(11.1);
        ASSERT_EQ(f.Sent("CRASH_CASH_IN").size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(
            f.Sent("CRASH_CASH_IN").back()["data"],
            (Json{
                {"amount", 500}, {"flee_condition", 0}, {"profit_on_stop", 1}, {"loss_on_stop", 2}, {"mode", "auto"}}));
        EXPECT_TRUE(f.Shown("CashOutButtonClick"));
        // A crash at 1.1 comes (1.1 - 1) / 0.08 = 1.25 s into the flight, well within the 2 s that
        // follow.
        f.Fly(1.1f);
        f.Advance(2);
        f.Event("CRASH_PLAN_CRASH", {{"last_win_cards", {"1.10|r"}}});
        f.Event("CRASH_INIT_GAME", {{"game_id", "R" + std::to_string(round + 2)}});
        EXPECT_EQ(f.Text("betAmountText"), "500");  // kept between rounds
    }
    f.Countdown(10);
    f.Frame();
    f.Tap("ClickToStartStopButtonClick");  // stop (the countdown lifted the full lock)
    EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Start");
    EXPECT_EQ(f.Text("betAmountText"), "0");
    EXPECT_FALSE(f.Shown("BlockUIAutoMode"));
    f.Advance(11.1);
    // A full countdown and the second after it have run since the stop, and the count is still
    // that of the three automatic rounds.
    EXPECT_EQ(f.Sent("CRASH_CASH_IN").size(), 3u);
}

TEST(CrashRefusal, ARefusedBetIsDisarmedSoNoRoundPlaysItUnasked) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "auto" : "manual");
        CrashFixture f;
        f.Join();
        f.Countdown(5);
        f.Frame();
        if (automatic) {
            StartAuto(f, 500);
        } else {
            f.Tap("OnPlaceBet_100");
            f.Tap("GuessButtonClick");
        }
        // 0.8 s are left: the bet went out at second 1, and the refusal arrives before the
        // countdown ends.
        f.Advance(4.2);
        ASSERT_EQ(f.Sent("CRASH_CASH_IN").size(), 1u);
        f.Event("CRASH_CASH_IN", {{"status", "refused"}}, true, "Insufficient balance");
        EXPECT_EQ(f.ToastHeader(), "PLACE BET ERROR");
        EXPECT_EQ(f.ToastMessage(), "Insufficient balance");
        // 6.2 s after the start, past the 6 s at which a bet that had not been refused would be in
        // play.
        f.Advance(2);  // the end of the countdown
        EXPECT_FALSE(f.C().isBetting);
        EXPECT_FALSE(f.Shown("CashOutButtonClick"));
        if (automatic) {
            // The two modes are armed by different flags, isClickToStart for automatic and isGuess
            // for manual, and a refusal has to clear the one in use. If it stayed set, the next
            // countdown would send the bet again.
            EXPECT_FALSE(f.C().isClickToStart);
            EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Start");
            EXPECT_FALSE(f.Shown("BlockUIAutoMode"));
        } else {
            EXPECT_FALSE(f.C().isGuess);
        }
        f.Countdown(5);
        f.Advance(6.1);
        // The second countdown has passed its second 1, so a bet still armed would have raised the
        // count to 2.
        EXPECT_EQ(f.Sent("CRASH_CASH_IN").size(), 1u);
    }
}

TEST(CrashRefusal, AnAcceptedBetChangesNothingOnScreen) {
    CrashFixture f;
    f.Join();
    f.Countdown(5);
    f.Frame();
    f.Tap("OnPlaceBet_100");
    f.Tap("GuessButtonClick");
    f.Advance(4.2);
    // The reply carries no error flag, and that is what sets it apart from a refusal: the bet
    // stays armed and comes into play when the countdown ends.
    f.Event("CRASH_CASH_IN", {{"game_id", "R1"},
                              {"user_name", "me"},
                              {"start_point", 1},
                              {"total_bet_amount", 100},
                              {"status", "pendding"}});
    f.Advance(2);
    EXPECT_TRUE(f.C().isBetting);
    EXPECT_TRUE(f.Shown("CashOutButtonClick"));
}

TEST(CrashSettings, TheServersSettingsStopAutomaticBettingOnlyWhenItSaysSo) {
    struct Case {
        const char* event;
        bool autoRemove;
        const char* mode;
        bool stops;
    };
    // Automatic betting stops when auto_remove is true and the mode is "auto". The last two rows
    // each break one of these conditions, and the first shows that settings sent along with a
    // cash-out count as well.
    const Case cases[] = {
        {"CRASH_CASH_OUT", true, "auto", true},
        {"CRASH_AUTO_REMOVE", true, "auto", true},
        {"CRASH_AUTO_REMOVE", false, "auto", false},
        {"CRASH_AUTO_REMOVE", true, "manual", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.mode + (c.autoRemove ? " remove" : ""));
        CrashFixture f;
        f.Join();
        f.Countdown(10);
        f.Frame();
        // Started with 300 while the settings below say 700, so the amount shown afterwards tells
        // where it came from.
        StartAuto(f, 300);
        Json data = {{"crash_config",
                      {{"flee_condition", 2},
                       {"profit_on_stop", 5},
                       {"profit_win_amount", 500},
                       {"loss_on_stop", 3},
                       {"profit_loss_amount", 300},
                       {"auto_remove", c.autoRemove},
                       {"bet_amount", 700},
                       {"mode", c.mode}}}};
        if (std::string(c.event) == "CRASH_CASH_OUT") {
            data["status"] = "complete";
            data["total_win_amount"] = 600;
        }
        f.Event(c.event, data);
        if (c.stops) {
            EXPECT_EQ(f.PanelToast(), "Auto mode stopped on your condition");
            EXPECT_TRUE(f.C().isManualMode);
            EXPECT_FALSE(f.C().isClickToStart);
            // On a stop the bet is cleared, and the 700 from the settings is not shown. The flee
            // condition does come from them.
            EXPECT_EQ(f.Text("betAmountText"), "0");
            EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Start");
            EXPECT_EQ(f.Text("fleeConditionValueText"), "2");
        } else {
            // Only the bet shown changes.
            EXPECT_EQ(f.PanelToast(), "");
            EXPECT_FALSE(f.C().isManualMode);
            EXPECT_TRUE(f.C().isClickToStart);
            EXPECT_EQ(f.Text("betAmountText"), "700");
        }
        if (std::string(c.event) == "CRASH_CASH_OUT") {
            EXPECT_EQ(f.Text("winningsText"), "+600.00");
        }
    }
}

TEST(CrashSettings, ACashOutWithoutSettingsShowsTheWinAndNothingElse) {
    CrashFixture f;
    f.Join();
    f.Event("CRASH_CASH_OUT", {{"status", "complete"}, {"total_win_amount", "150.5"}, {"crash_config", ""}});
    EXPECT_EQ(f.Text("winningsText"), "+150.50");
    EXPECT_EQ(f.Text("betAmountText"), "0");
    // A status other than "complete" is not a win: the 999 is ignored and the earlier amount
    // stays.
    f.Event("CRASH_CASH_OUT", {{"status", "refused"}, {"total_win_amount", 999}});
    EXPECT_EQ(f.Text("winningsText"), "+150.50");
}

TEST(CrashJoin, TheSavedSettingsComeBackAndRunningAutomaticBettingResumes) {
    struct Case {
        bool autoRemove;
        int bet;
        bool running;
        const char* toast;
    };
    // With auto_remove off and a bet of 300, betting runs again at once. With auto_remove on, the
    // panel comes back in manual mode. With a bet of 0 it stays in automatic mode but does not
    // start, and asks for a higher bet.
    for (const Case c : {Case{false, 300, true, ""}, Case{true, 300, false, ""},
                         Case{false, 0, false, "Please Increase Bet Amount"}}) {
        SCOPED_TRACE(c.bet);
        CrashFixture f;
        f.Join({{"user_info",
                 {{"_id", "me"},
                  {"crash_config",
                   {{"flee_condition", 2.5},
                    {"profit_on_stop", 20},
                    {"profit_win_amount", 2000},
                    {"loss_on_stop", 10},
                    {"profit_loss_amount", 1000},
                    {"auto_remove", c.autoRemove},
                    {"bet_amount", c.bet},
                    {"mode", "auto"}}}}}});
        EXPECT_EQ(f.C().isClickToStart, c.running);
        EXPECT_EQ(f.C().isManualMode, c.autoRemove);
        EXPECT_EQ(f.Text("fleeConditionValueText"), "2.5");
        EXPECT_FLOAT_EQ(f.C().fleeConditionValue, 2.5f);
        // The slider and the label both take the saved percentage as it is. The saved amounts fit
        // it: 20% of the fixture's 10000 is 2000, and 10% is 1000.
        EXPECT_EQ(f.N("profitSlider")->slider->value, 20.f);
        EXPECT_EQ(f.Text("ProfitRow_Percent"), "20%");
        EXPECT_EQ(f.Text("LossRow_Percent"), "10%");
        EXPECT_EQ(f.PanelToast(), c.toast);
        if (c.running) {
            EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Stop");
        }
    }
}

TEST(CrashJoin, JoiningTheCountdownRestartsItFromTheTimeLeft) {
    CrashFixture f;
    // Set by hand so that the join has a flag to clear.
    f.gs->Rejoin = true;
    f.Join({{"game_state", "bet_timer_start"}, {"timer", 6.5}, {"last_win_cards", {"3.10|a", "1.00|b"}}});
    EXPECT_FALSE(f.gs->Rejoin);
    EXPECT_TRUE(f.Shown("gameStartIn"));
    EXPECT_FALSE(f.Shown("BlockUIFull"));
    EXPECT_FALSE(f.Shown("Rocket"));
    EXPECT_EQ(f.Text("TxtGameID"), "R1");
    f.Advance(0.25);
    EXPECT_EQ(f.Text("coins_user"), "10,000.00");
    // 6.5 s less the 0.25 s just run leaves 6.25 s: the countdown starts from the time the server
    // sends, not from a full one.
    EXPECT_EQ(f.Text("gameStartInText").substr(0, 3), "06:");
    EXPECT_EQ(f.Text("Hist_0/Text"), "3.1");
}

TEST(CrashWallet, TheWalletFollowsTheServersTotalToTheCent) {
    CrashFixture f;
    f.Join();
    // The two figures differ on purpose: the display must take total_wallet and not chips. Both
    // come as strings, so the total is also read from text.
    f.Event("UPDATED_WALLET", {{"chips", "9876.5"}, {"total_wallet", "12345.67"}});
    f.Frame();
    EXPECT_EQ(f.Text("coins_user"), "12,345.67");
    EXPECT_DOUBLE_EQ(f.C().currencyValue, 12345.67);
    f.Event("UPDATED_WALLET", {{"chips", "1"}});  // no total: the figure stays
    f.Frame();
    EXPECT_EQ(f.Text("coins_user"), "12,345.67");
}

TEST(CrashBadData, MalformedEventsNeverStopTheGame) {
    CrashFixture f;
    f.Join();
    // Each of these events gets each junk value in turn, in one fixture without a reset, so
    // whatever one bad event leaves behind meets the next.
    const char* events[] = {"CRASH_GAME_INFO",      "CRASH_INIT_GAME",     "CRASH_GAME_TIMER_START",
                            "CRASH_PLAN_START",     "CRASH_PLAN_CRASH",    "CRASH_CASH_IN",
                            "CRASH_CASH_OUT",       "CRASH_USER_CASH_OUT", "CRASH_AUTO_REMOVE",
                            "CRASH_RESULT_HISTORY", "UPDATED_WALLET"};
    const Json junk[] = {nullptr,
                         42,
                         "text",
                         Json::array({1, 2}),
                         {{"game_state", "start_plan"},
                          {"win_card", "long"},
                          {"timer", {{"a", 1}}},
                          {"win_info", {{"crash_reward", "-"}, {"sec", nullptr}}},
                          {"bet_info", 5},
                          {"last_win_cards", {nullptr, 3, "|", "x|y", {{"a", 1}}}},
                          {"report", {{{"result", 9}}, "row", {{"result", {"z"}}}}},
                          {"crash_config", {{"auto_remove", "maybe"}, {"mode", 7}, {"bet_amount", "lots"}}},
                          {"status", "complete"},
                          {"total_win_amount", "much"},
                          {"name", {1}},
                          {"crash_reward", "high"},
                          {"user_info", "me"},
                          {"total_wallet", "rich"}},
                         {{"game_state", "start_plan"}, {"win_card", 12}, {"timer", 4}, {"win_info", "[]"}},
                         {{"game_state", "bet_timer_start"}, {"timer", "-3"}}};
    for (const char* en : events)
        for (const Json& d : junk) {
            f.Event(en, d);
            // Lets time run after each event, so that work put off to a later frame, such as
            // starting a resumed flight or a countdown, also runs on the bad data.
            f.Advance(0.05);
        }
    f.Advance(2);
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Crash");
    // A proper round plays on.
    f.Event("CRASH_INIT_GAME", {{"game_id", "R9"}});
    f.Countdown(4);
    f.Advance(0.5);
    // 3.5 s are left of the new 4 s countdown, so no time left over from the junk timers shows.
    EXPECT_EQ(f.Text("gameStartInText").substr(0, 3), "03:");
    // Brings the total to 5.1 s, past the end of the countdown and the second after it, before the
    // flight starts.
    f.Advance(4.6);
    f.Fly(1.5f);
    f.Advance(1);
    EXPECT_TRUE(f.C().isFlying);
    // One second of flight gives 1 + 0.08. The crash at 1.5 would come only after 6.25 s, so the
    // rocket is still flying.
    EXPECT_EQ(f.Text("valueText"), "1.08x");
}

}  // namespace
