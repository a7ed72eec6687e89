// The betting panel through its buttons: chips against the wallet, the
// confirmation, the mode switch, the flee target and its keypad, the stop
// percentages and the cash-out.
#include <gtest/gtest.h>

#include "crash_fixture.h"
#include "ui/popup.h"

namespace {

using crashtest::CrashFixture;

// With 100.00 in the wallet, two chips of 50 are taken and bring the bet to 100; the chip of 100
// pressed after them is refused with a toast.
TEST(CrashChips, EachChipIsWeighedAgainstTheWalletAlone) {
    CrashFixture f;
    f.Join({{"total_wallet", "100.00"}});
    f.Countdown(10);
    f.Frame();
    f.Tap("OnPlaceBet_50");
    f.Tap("OnPlaceBet_50");
    EXPECT_EQ(f.Text("betAmountText"), "100");
    EXPECT_EQ(f.PanelToast(), "");
    EXPECT_TRUE(f.Shown("sparkleAnimGuess"));
    f.Tap("OnPlaceBet_100");
    // A refused chip leaves the bet as it was, yet it still takes the highlight, as the checks
    // below show.
    EXPECT_EQ(f.Text("betAmountText"), "100");
    EXPECT_EQ(f.PanelToast(), "Insufficient balance.");
    // The pressed chip alone is highlighted.
    EXPECT_TRUE(f.N("OnPlaceBet_100/Highlight")->active());
    EXPECT_FALSE(f.N("OnPlaceBet_50/Highlight")->active());
    EXPECT_FALSE(f.N("OnPlaceBet_10/Highlight")->active());
    // The toast fades out after 2.5 s.
    f.Advance(2.6);
    EXPECT_EQ(f.PanelToast(), "");
}

// Runs without Join or a countdown, so the highlight has to be there before the server has sent
// the table's state.
TEST(CrashChips, TheFirstChipStartsHighlighted) {
    CrashFixture f;
    EXPECT_TRUE(f.N("OnPlaceBet_10/Highlight")->active());
    for (const char* chip : {"OnPlaceBet_50", "OnPlaceBet_100", "OnPlaceBet_500", "OnPlaceBet_1000", "OnPlaceBet_5000"})
        EXPECT_FALSE(f.N(std::string(chip) + "/Highlight")->active()) << chip;
}

TEST(CrashManual, ConfirmingLocksThePanelAndNeedsABet) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    // The bet is still 0 here, so confirming only raises the toast: no guess is recorded and the
    // lock stays away.
    f.Tap("GuessButtonClick");
    EXPECT_EQ(f.PanelToast(), "Please Increase Bet Amount");
    EXPECT_FALSE(f.C().isGuess);
    EXPECT_FALSE(f.Shown("BlockUIFull"));
    f.Tap("OnPlaceBet_1000");
    f.Tap("GuessButtonClick");
    EXPECT_TRUE(f.C().isGuess);
    EXPECT_TRUE(f.Shown("BlockUIFull"));
    EXPECT_EQ(f.N("GuessButtonClick")->Img().sprite, "pkg:crash/btn_bet_pressed.svg");
    EXPECT_FALSE(f.Shown("sparkleAnimGuess"));
    // The lock keeps the panel's controls from the player.
    f.Tap("OnPlaceBet_10");
    // 1000 and not 1010: Tap sends a pointer press at the chip's position instead of calling its
    // handler, so the lock on top can catch it.
    EXPECT_EQ(f.Text("betAmountText"), "1000");
    // The next countdown clears bet and confirmation in manual mode.
    f.Advance(12);
    // Twelve seconds take the clock past the first countdown, so this one opens a new round.
    f.Countdown(10);
    f.Frame();
    EXPECT_FALSE(f.C().isGuess);
    EXPECT_EQ(f.Text("betAmountText"), "0");
    EXPECT_EQ(f.N("GuessButtonClick")->Img().sprite, "pkg:crash/btn_bet.svg");
}

TEST(CrashModes, SwitchingModesSwapsTheControlsAndSwitchingBackStopsAutomaticBetting) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    EXPECT_TRUE(f.Shown("GuessButtonClick"));
    EXPECT_FALSE(f.Shown("ClickToStartStopButtonClick"));
    EXPECT_FALSE(f.Shown("ProfitRow"));
    // The suffix is the mode: true is automatic betting, false is manual. Each tab swaps the
    // confirm button for the start/stop button or back, and the profit and loss rows belong to the
    // automatic mode.
    f.Tap("GameMode_true");
    EXPECT_FALSE(f.Shown("GuessButtonClick"));
    EXPECT_TRUE(f.Shown("ClickToStartStopButtonClick"));
    EXPECT_TRUE(f.Shown("ProfitRow"));
    EXPECT_TRUE(f.Shown("LossRow"));
    EXPECT_EQ(f.N("GameMode_true")->Img().sprite, "pkg:crash/mode_active.svg");
    EXPECT_EQ(f.N("GameMode_false")->Img().sprite, "pkg:crash/mode_inactive.svg");
    // Starting automatic betting needs a bet just as the manual confirmation does, and answers an
    // empty one with the same toast.
    f.Tap("ClickToStartStopButtonClick");
    EXPECT_EQ(f.PanelToast(), "Please Increase Bet Amount");
    f.Tap("OnPlaceBet_500");
    f.Tap("ClickToStartStopButtonClick");
    EXPECT_TRUE(f.C().isClickToStart);
    EXPECT_TRUE(f.Shown("BlockUIAutoMode"));
    // The lock covers the mode tabs; switching back from code stops the run.
    f.C().GameMode(false);
    EXPECT_FALSE(f.C().isClickToStart);
    // Leaving the mode ends the run and also empties the bet of 500, so nothing staked for
    // automatic play carries over to manual play.
    EXPECT_EQ(f.Text("betAmountText"), "0");
    EXPECT_FALSE(f.Shown("BlockUIAutoMode"));
    EXPECT_TRUE(f.Shown("GuessButtonClick"));
    EXPECT_EQ(f.N("GameMode_false")->Img().sprite, "pkg:crash/mode_active.svg");
}

// Clears twice: first through the button with no run going, which empties the bet, then by a
// direct call during a run, which must also stop it and bring back the start label.
TEST(CrashModes, ClearingStopsAutomaticBettingAndEmptiesTheBet) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    f.Tap("GameMode_true");
    f.Tap("OnPlaceBet_100");
    f.Tap("OnClearButtonClick");
    EXPECT_EQ(f.Text("betAmountText"), "0");
    f.Tap("OnPlaceBet_100");
    f.Tap("ClickToStartStopButtonClick");
    f.C().OnClearButtonClick(true);
    EXPECT_FALSE(f.C().isClickToStart);
    EXPECT_EQ(f.Text("Txt_ClickToStart"), "Click To Start");
}

TEST(CrashFlee, KeypadSequencesEditTheShownTextAndDoneSetsTheTarget) {
    struct Case {
        std::vector<std::string> keys;
        std::string shown;
        float target;  // below 1.01: no target
        bool toast;
    };
    // `shown` is the text after the last key. A second dot is dropped, so 2 . . 5 reads 2.5; a
    // sixth digit is dropped, so 123456 reads 12345; "back" removes the 3 before 1.25 is typed.
    // Entries that give no target end as "0.00" with the toast.
    const Case cases[] = {
        {{"2", ".", ".", "5", "done"}, "2.5", 2.5f, false},
        {{"1", "2", "3", "4", "5", "6"}, "12345", 0, false},  // at most five characters
        {{"1", "2", "3", "4", "5", "6", "done"}, "12345", 12345, false},
        {{"0", ".", "9", "done"}, "0.00", 0.9f, true},
        {{"3", "back", "1", ".", "2", "5", "done"}, "1.25", 1.25f, false},
        {{"back", "done"}, "0.00", 0, true},  // "-" taken away: nothing, no target
        {{".", "done"}, "0.00", 0, true},
    };
    // Each case gets a fresh fixture, so no text, target or toast carries over, and the trace
    // names the key sequence that failed.
    for (const Case& c : cases) {
        std::string seq;
        for (auto& k : c.keys) seq += k + " ";
        SCOPED_TRACE(seq);
        CrashFixture f;
        f.Join();
        f.Tap("Flee_Keypad");
        // Gives the keypad time to open before its keys are tapped; the same wait after "done"
        // lets it close.
        f.Advance(0.4);
        ASSERT_TRUE(ui::IsOpen(f.N("FleeKeypad")));
        EXPECT_EQ(f.Text("fleeConditionValueText"), "-");
        for (auto& k : c.keys) f.Tap("FleeKeyboardInput_" + k);
        EXPECT_EQ(f.Text("fleeConditionValueText"), c.shown);
        // The target is compared only once "done" has been pressed; the case without it checks the
        // typed text alone, and its `target` is not used.
        if (c.keys.back() == "done") {
            EXPECT_NEAR(f.C().fleeConditionValue, c.target, 1e-4);
            f.Advance(0.4);
            EXPECT_FALSE(ui::IsOpen(f.N("FleeKeypad")));
        }
        EXPECT_EQ(f.PanelToast(), c.toast ? "Number must be set between 1.01 and 5.8" : "");
    }
}

TEST(CrashFlee, PlusAndMinusStepTheTargetAndBelowOneOhOneIsNone) {
    CrashFixture f;
    f.Join();
    const std::pair<const char*, const char*> steps[] = {
        {"Flee_Increment", "-"},  // 1.00: no target yet
        {"Flee_Increment", "2"},
        {"Flee_Increment", "3"},
        {"Flee_Decrement", "2"},
    };
    // The buttons move the target by one. The first press reaches 1.00, which is under 1.01 and so
    // still reads "-"; the next two give 2 and 3, and the minus returns to 2.
    for (auto [button, shown] : steps) {
        f.Tap(button);
        EXPECT_EQ(f.Text("fleeConditionValueText"), shown) << button;
    }
    // One less than 1.5 is 0.5, below 1.01, so the target falls to 0, meaning none, instead of
    // keeping the fraction.
    f.C().fleeConditionValue = 1.5f;
    f.Tap("Flee_Decrement");
    EXPECT_EQ(f.C().fleeConditionValue, 0.f);
    EXPECT_EQ(f.Text("fleeConditionValueText"), "-");
    // Whole targets are written without decimals, others with two places, and anything under 1.01
    // as a dash.
    EXPECT_EQ(CrashController::FleeText(1.5f), "1.50");
    EXPECT_EQ(CrashController::FleeText(12.f), "12");
    EXPECT_EQ(CrashController::FleeText(1.0f), "-");
}

TEST(CrashStops, PercentagesStepWithinZeroToAHundredAndFollowTheSlider) {
    CrashFixture f;
    f.Join();
    f.Tap("GameMode_true");
    // The loss percentage starts at 0, so this press checks the lower bound: it must not go
    // negative.
    f.Tap("DownLossCondition");
    EXPECT_EQ(f.C().lossPercent, 0);
    f.Tap("UpLossCondition");
    EXPECT_EQ(f.C().lossPercent, 1);
    EXPECT_EQ(f.N("lossSlider")->slider->value, 1.f);
    EXPECT_EQ(f.Text("LossRow_Percent"), "1%");
    EXPECT_EQ(f.Text("onLossConditionText"), "1%");
    // The slider's value is cut to a whole number, not rounded: 99.7 gives 99. The first press up
    // then reaches 100 and the second has to stay there.
    f.N("profitSlider")->slider->Set(99.7f);
    EXPECT_EQ(f.C().profitPercent, 99);
    f.Tap("UpProfitCondition");
    f.Tap("UpProfitCondition");
    EXPECT_EQ(f.C().profitPercent, 100);
    EXPECT_EQ(f.Text("onProfitConditionText"), "100%");
    // The slider takes the pointer: a press at its left end is 0.
    tv::Node* slider = f.N("profitSlider");
    // Local coordinates start at the node's centre, so the left end is minus half the width; one
    // unit further in keeps the press on the slider.
    const tv::Vec2 left = slider->LocalToWorld({-slider->size.x * 0.5f + 1, 0});
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, left}});
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, left}});
    EXPECT_EQ(f.C().profitPercent, 0);
}

TEST(CrashCashOut, TheCashOutSendsTheFlightTimeAndTheCrashShowsNoLoss) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    f.Tap("OnPlaceBet_100");
    f.Tap("GuessButtonClick");
    f.Advance(11.05);
    f.Tap("CashOutButtonClick");  // shown a moment before the flight leaves: nothing to cash out yet
    EXPECT_TRUE(f.Sent("CRASH_CASH_OUT").empty());
    f.Fly(2);
    f.Advance(3.2);
    f.Tap("CashOutButtonClick");
    const auto sent = f.Sent("CRASH_CASH_OUT");
    ASSERT_EQ(sent.size(), 1u);
    // The time sent counts from the launch, not from the countdown. The tolerance of 1/30 s is two
    // frames at 60 per second.
    EXPECT_NEAR(sent[0]["data"]["time"].get<double>(), 3.2, 1.0 / 30);
    EXPECT_FALSE(f.Shown("CashOutButtonClick"));
    // The button is hidden by now, but Tap still presses at its position; the count must stay at
    // one request.
    f.Tap("CashOutButtonClick");
    EXPECT_EQ(f.Sent("CRASH_CASH_OUT").size(), 1u);
    // Ten more seconds take the flight past its crash. No answer to the cash-out was raised, and
    // while it is open the bet of 100 must not be shown as lost.
    f.Advance(10);
    ASSERT_TRUE(f.C().isCrashed);
    EXPECT_NE(f.Text("winningsText"), "-100.00");
}

TEST(CrashCashOut, TheCashOutButtonShowsWhatTheBetWouldBring) {
    CrashFixture f;
    f.Join();
    f.Countdown(10);
    f.Frame();
    f.Tap("OnPlaceBet_100");
    f.Tap("OnPlaceBet_50");
    f.Tap("GuessButtonClick");
    f.Advance(11.05);
    f.Fly(3);
    f.Advance(2.5);  // 1.20x
    char want[32];
    // The exact text is built from the live multiplier and the bet of 100 + 50. The check after it
    // pins the amount itself: 150 at 1.20x is 180, and 0.3 allows the multiplier to be off by
    // 0.002.
    std::snprintf(want, sizeof want, "%.2f", f.C().currentVal * 150.0);
    EXPECT_EQ(f.Text("receivableAmountText"), want);
    EXPECT_NEAR(std::stod(f.Text("receivableAmountText")), 180, 0.3);
}

// The refusal may arrive on either side of the crash, and both orders must end in the same loss.
// In flight, the crash that follows has to show it; after the crash, the refusal itself has to
// change the text.
TEST(CrashCashOut, ARefusedCashOutLeavesTheBetLostAndTheCrashSaysSo) {
    for (bool beforeTheCrash : {true, false}) {
        SCOPED_TRACE(beforeTheCrash ? "refused in flight" : "refused after the crash");
        CrashFixture f;
        f.Join();
        f.Countdown(10);
        f.Frame();
        f.Tap("OnPlaceBet_100");
        f.Tap("GuessButtonClick");
        f.Advance(11.05);
        f.Fly(1.2f);
        // The flight is set to end at 1.2, which the test above reaches at about 2.5 s. The
        // cash-out at 2.2 s is therefore still in flight, and the 0.6 s that follow carry it past
        // the crash.
        f.Advance(2.2);
        f.Tap("CashOutButtonClick");
        if (beforeTheCrash) f.Event("CRASH_CASH_OUT", {{"status", "refused"}}, true, "The rocket has already crashed");
        f.Advance(0.6);
        ASSERT_TRUE(f.C().isCrashed);
        if (!beforeTheCrash) f.Event("CRASH_CASH_OUT", {{"status", "refused"}}, true, "The rocket has already crashed");
        EXPECT_EQ(f.Text("winningsText"), "-100.00");
    }
}

}  // namespace
