/*
 * Loads short text scripts into tv::Automation and checks what they do to a small scene built in
 * code. The Scripted fixture owns that scene along with its click count and hold times, and its
 * Run ticks the driver once per frame, then hands the input events from that tick to the same
 * frame. Since Run can be called again with the same driver, a test may stop a script midway, look
 * at the scene or change it, and go on. Scripts must be loaded before they are ticked.
 */
#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/timer/scheduler.h"
#include "support/fixture.h"

namespace {

TEST(Automation, ScriptMistakesAreReportedByLineBeforeAnythingRuns) {
    tv::Automation a;
    EXPECT_FALSE(a.Load("# a comment\nwait 1\nfly away\nwait soon\nclick\nexpect-text X \"open quote\n"));
    EXPECT_EQ(a.status(), tv::Automation::Status::ScriptError);
    EXPECT_EQ(a.ExitCode(), 2);
    for (const char* line : {"line 3: unknown command fly", "line 4:", "line 5: usage: click NODE", "line 6:"})
        EXPECT_NE(a.message().find(line), std::string::npos) << line << "\n" << a.message();
    EXPECT_EQ(a.message().find("line 2"), std::string::npos);
}

struct Scripted : tvtest::Fixture {
    Scripted() {
        rt->scenes.Register(0, "Splace", [this](tv::Node& root) {
            tv::Node* label = tv::MakeNode(&root, "TxtStatus", {0, 0}, {300, 40});
            label->Txt().text = "Connecting";
            tv::Node* b = tv::MakeNode(&root, "BTN_GO", {0, 100}, {200, 80});
            b->Btn().onClick = [this, label] {
                ++clicks;
                label->Txt().text = "Clicked # " + std::to_string(clicks);
            };
            tv::Node* field = tv::MakeNode(&root, "Input_Name", {0, -100}, {300, 60});
            // Typing "abcdefgh" therefore leaves "abcde".
            field->Input().characterLimit = 5;
            // A control that reads the pointer itself, as a held spin control does.
            tv::Node* hold = tv::MakeNode(&root, "BTN_HOLD", {300, 100}, {120, 120});
            // Both handlers read the scheduler's scene time, so heldFor is measured in the frames
            // the scene saw, not in wall time.
            hold->Btn().onDown = [this] { downAt = tv::Sched().sceneNow(); };
            hold->Btn().onUp = [this] { heldFor = tv::Sched().sceneNow() - downAt; };
            tv::Node* cover = tv::MakeNode(&root, "Cover", {-300, 100}, {200, 200});
            cover->Btn();
            tv::MakeNode(&root, "BTN_UNDER", {-300, 100}, {100, 100})->Btn();
            // Cover and BTN_UNDER share a centre, and Cover is the larger. Made first, it would
            // lie beneath the button, so it is moved to the end of its siblings to be on top.
            cover->SetAsLastSibling();
        });
        rt->scenes.Load("Splace");
    }
    // Runs the driver frame by frame, as the app's loop does.
    tv::Automation::Status Run(tv::Automation& a, double seconds) {
        std::vector<tv::InputEvent> events;
        // The time is cut to whole frames: 0.45 s gives 27 of them.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            events.clear();
            auto st = a.Tick(1.0 / 60, events);
            // A finished script returns at once, before the clock moves on or another frame is
            // run.
            if (st != tv::Automation::Status::Running) return st;
            clock.Advance(1.0 / 60);
            Frame(events);
        }
        // Time ran out with the script unfinished, so this is Running, and another Run picks up
        // from here.
        return a.status();
    }
    int clicks = 0;
    // Negative until a press and a release have been seen.
    double downAt = -1, heldFor = -1;
};

TEST(Automation, TapsGoThroughTheInputPathAndExpectationsWait) {
    Scripted f;
    tv::Automation a;
    ASSERT_TRUE(
        a.Load("wait-scene Splace\n"
               "click BTN_GO\n"
               "expect-text TxtStatus \"Clicked # 1\"   # quoted text keeps its '#'\n"
               "expect-contains TxtStatus Clicked\n"
               "type Input_Name abcdefgh\n"
               "expect-text Input_Name abcde\n"));
    EXPECT_EQ(f.Run(a, 5), tv::Automation::Status::Passed) << a.message();
    EXPECT_EQ(f.clicks, 1);
}

TEST(Automation, AHoldPressesThroughTheInputPathForItsTimeAndOnlyWhatAFingerReaches) {
    Scripted f;
    tv::Automation a;
    ASSERT_TRUE(a.Load("wait-scene Splace\nhold BTN_HOLD 1.2\n"));
    EXPECT_EQ(f.Run(a, 5), tv::Automation::Status::Passed) << a.message();
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(f.heldFor, 1.2, 0.05);
    const tv::PointerState& p = f.rt->input.Pointer();
    EXPECT_EQ(p.downs, 1u);
    EXPECT_EQ(p.ups, 1u);
    EXPECT_FALSE(p.held);

    // Something drawn over the button takes the press: the hold fails, naming it.
    tv::Automation covered;
    // Short enough for the hold to give up well inside the 3 s run.
    covered.defaultTimeout = 0.5;
    ASSERT_TRUE(covered.Load("hold BTN_UNDER 1\n"));
    EXPECT_EQ(f.Run(covered, 3), tv::Automation::Status::Failed);
    EXPECT_NE(covered.message().find("covered by"), std::string::npos) << covered.message();
    // Still the one press of the first script: the covered hold never sent one.
    EXPECT_EQ(f.rt->input.Pointer().downs, 1u);
}

// click-if-shown clicks what shows within its time and passes over what does
// not show or is covered, without failing the script.
TEST(Automation, ClickIfShownClicksWhatShowsAndGoesOnWithoutWhatDoesNot) {
    Scripted f;
    f.Frame();
    tv::Node* go = f.rt->scenes.Find("BTN_GO");
    ASSERT_TRUE(go);
    go->SetActive(false);
    tv::Automation a;
    ASSERT_TRUE(
        a.Load("wait-scene Splace\n"
               "click-if-shown BTN_GO 0.5\n"
               "click-if-shown BTN_UNDER 0.3\n"
               "click-if-shown NO_SUCH_NODE 0.3\n"
               "wait 0.2\n"
               "click-if-shown BTN_GO 2\n"
               "expect-text TxtStatus \"Clicked # 1\"\n"));
    // The three attempts that find nothing take 0.5 + 0.3 + 0.3 = 1.1 s and the wait ends at about
    // 1.3 s, so at 1.2 s the script is still waiting and has not reached its second try at BTN_GO.
    EXPECT_EQ(f.Run(a, 1.2), tv::Automation::Status::Running);
    EXPECT_EQ(f.clicks, 0) << "nothing clicked while the button was hidden";
    EXPECT_EQ(f.rt->input.Pointer().downs, 0u) << "nor the covered one";
    go->SetActive(true);
    EXPECT_EQ(f.Run(a, 3), tv::Automation::Status::Passed) << a.message();
    EXPECT_EQ(f.clicks, 1);
}

// wait-until counts the frame times the script was given from its first
// frame: a replay's script takes its screenshot at a recorded time.
TEST(Automation, WaitUntilWaitsForTheScriptsClock) {
    Scripted f;
    tv::Automation a;
    // The second wait starts at about 0.2 s. Counted from there it would end near 0.71 s, past the
    // 0.55 s that both runs give in total, and the script could not pass.
    ASSERT_TRUE(a.Load("wait 0.2\nwait-until 0.51\nclick BTN_GO\n"));
    EXPECT_EQ(f.Run(a, 0.45), tv::Automation::Status::Running);
    EXPECT_NEAR(a.clock(), 0.45, 1e-9);
    EXPECT_EQ(f.clicks, 0);
    // Not 0.51 s after the wait began: the tap comes in the first frames past 0.51.
    EXPECT_EQ(f.Run(a, 0.1), tv::Automation::Status::Passed) << a.message();
    EXPECT_EQ(f.clicks, 1);
}

TEST(Automation, AFailedExpectationNamesItsLine) {
    Scripted f;
    tv::Automation a;
    // The trailing 0.5 is how long the expectation may wait. The label stays at "Connecting", as
    // nothing clicks the button before then.
    ASSERT_TRUE(a.Load("wait-scene Splace\nexpect-text TxtStatus Ready 0.5\nclick BTN_GO\n"));
    EXPECT_EQ(f.Run(a, 3), tv::Automation::Status::Failed);
    // A failed expectation exits with 1, a script that does not load with 2.
    EXPECT_EQ(a.ExitCode(), 1);
    EXPECT_NE(a.message().find("line 2"), std::string::npos) << a.message();
    EXPECT_NE(a.message().find("\"Connecting\""), std::string::npos) << a.message();
    EXPECT_EQ(f.clicks, 0);  // nothing after the failure ran
}

}  // namespace
