// The spin control, the spin lock and the result sequence, driven through
// the input system and the dispatcher on the fake clock.
#include <gtest/gtest.h>

#include "games/slots/slot_anim.h"
#include "games/slots/slot_sound_manager.h"
#include "platform/audio/audio_source.h"
#include "slot_fixture.h"

namespace {

using slottest::Cells;
using slottest::LineWin;
using slottest::Result;
using slottest::SlotFixture;

TEST(SlotSpinControl, TapSpinsOnceAndAHeldPressSpinsAutomatically) {
    struct Case {
        double seconds;
        bool automatic;
    };
    for (const Case c : {Case{0.6, false}, Case{0.05, false}, Case{1.2, true}, Case{2.5, true}}) {
        SCOPED_TRACE(c.seconds);
        SlotFixture f;
        f.Join();
        tv::Node* spin = f.N("BTN_SPIN");
        f.Press(spin, c.seconds);
        const auto sent = f.Sent("SLOT_START_SPIN");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["data"]["auto_play"], c.automatic);
        EXPECT_EQ(sent[0]["data"]["bet"], "10");
        EXPECT_EQ(sent[0]["data"]["lines"], "9");
        EXPECT_EQ(f.N("BTN_AutoSpin_Stop")->active(), c.automatic);
        EXPECT_EQ(spin->active(), !c.automatic);
        // A tapped spin holds the lock; an automatic run does not use it.
        EXPECT_EQ(Slot_Manager::Inst->Spin_Started, !c.automatic);
        f.Advance(0.5);
        EXPECT_EQ(f.Sent("SLOT_START_SPIN").size(), 1u) << "releasing sends nothing more";
    }
}

TEST(SlotSpinControl, ThePressMustEndOnTheControlAndPopUpsCoverIt) {
    SlotFixture f;
    f.Join();
    tv::Node* spin = f.N("BTN_SPIN");
    // Released away from the control.
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, spin->WorldPosition(), {}}});
    f.Advance(0.3);
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, {0, 0}, {}}});
    // Held past the hold time, but slid off it first.
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, spin->WorldPosition(), {}}});
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerMove, {0, 0}, {}}});
    f.Advance(1.3);
    f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, {0, 0}, {}}});
    // A pop-up over the control takes the press.
    f.Tap(f.N("OPEN_History"));
    f.Advance(0.4);
    f.Press(spin, 0.2);
    f.Press(spin, 1.3);
    EXPECT_TRUE(f.Sent("SLOT_START_SPIN").empty());
    EXPECT_FALSE(f.N("BTN_AutoSpin_Stop")->active());
}

TEST(SlotSpinControl, TheLockHoldsUntilTheResultHasPlayedAndARefusalGivesItBack) {
    SlotFixture f;
    f.Join();
    tv::Node* spin = f.N("BTN_SPIN");
    f.Press(spin, 0.1);
    f.Press(spin, 0.1);  // before the result: no second request
    ASSERT_EQ(f.Sent("SLOT_START_SPIN").size(), 1u);

    // The server refuses it: the lock goes, the next tap spins.
    f.Event("SLOT_START_SPIN", Json::object(), true, "Insufficient balance");
    f.Press(spin, 0.1);
    ASSERT_EQ(f.Sent("SLOT_START_SPIN").size(), 2u);
    // The same with the refusal told on "SLOT_PLACE_BET", which also shows why.
    f.Event("SLOT_PLACE_BET", Json::object(), true, "Insufficient balance");
    EXPECT_EQ(CommenMSG::Inst->txtHeader->Txt().text, "PLACE BET ERROR");
    EXPECT_EQ(CommenMSG::Inst->txtMsg->Txt().text, "Insufficient balance");
    f.Press(spin, 0.1);
    ASSERT_EQ(f.Sent("SLOT_START_SPIN").size(), 3u);

    // A result: the lock stays through the sequence and the gate shuts out every press.
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    f.Press(spin, 0.1);
    f.Advance(1.0);
    f.Press(spin, 0.1);
    EXPECT_EQ(f.Sent("SLOT_START_SPIN").size(), 3u);
    f.Advance(0.9);  // past 2.0 s: no line won, the gate opened at the banner step
    EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
    EXPECT_FALSE(Slot_Manager::Inst->Spin_Started);
    f.Press(spin, 0.1);
    EXPECT_EQ(f.Sent("SLOT_START_SPIN").size(), 4u);
}

TEST(SlotSpinControl, StopEndsTheAutomaticRunAndARefusalEndsItToo) {
    SlotFixture f;
    f.Join();
    f.Press(f.N("BTN_SPIN"), 1.2);
    ASSERT_TRUE(f.N("BTN_AutoSpin_Stop")->active());
    // Results keep arriving; the stop control takes no hold of its own.
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    f.Advance(2.2);
    f.Tap(f.N("BTN_AutoSpin_Stop"));
    EXPECT_EQ(f.Sent("SLOT_STOP_SPIN").size(), 1u);
    EXPECT_TRUE(f.N("BTN_SPIN")->active());
    EXPECT_FALSE(f.N("BTN_AutoSpin_Stop")->active());
    EXPECT_EQ(f.Sent("SLOT_START_SPIN").size(), 1u) << "the stop's release is no tap on the spin control";
    // The server's answer to the stop starts nothing.
    f.Event("SLOT_STOP_SPIN", {{"done", true}});
    EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);

    // Another run, cut short by the wallet: the spin control comes back.
    f.Press(f.N("BTN_SPIN"), 1.2);
    ASSERT_TRUE(f.N("BTN_AutoSpin_Stop")->active());
    f.Event("SLOT_START_SPIN", Json::object(), true, "Insufficient balance");
    EXPECT_TRUE(f.N("BTN_SPIN")->active());
    EXPECT_FALSE(f.N("BTN_AutoSpin_Stop")->active());
}

TEST(SlotResultSequence, ReelsStartInTurnSymbolsLandAndTheGateReopensAtTheBannerStep) {
    SlotFixture f;
    f.Join();
    std::vector<int*> starts;
    for (tv::Node* reel : Slot_Manager::Inst->All_Slot_Animator) starts.push_back(f.CountState(reel, "SlotAnim"));
    const std::string before = f.Cell(0);
    auto cells = Cells("scatter");
    f.Event("SLOT_STOP_SPIN", Result(cells));
    EXPECT_FALSE(Slot_Manager::Inst->CLICK_ACTION);
    EXPECT_EQ(Slot_SoundManager::Inst->SFXAudio->lastPlayed, "slot_sfx_1");
    // Reel k starts at 0.18 k s.
    const double looks[] = {0.0, 0.2, 0.38, 0.56, 0.74};
    double now = 0;
    for (int k = 0; k < 5; ++k) {
        f.Advance(looks[k] - now + 1e-3);
        now = looks[k];
        for (int r = 0; r < 5; ++r) EXPECT_EQ(*starts[static_cast<size_t>(r)], r <= k ? 1 : 0) << "at " << now;
    }
    // The symbols are set after the last wait, at 0.9 s, on both spinner sets.
    f.Advance(0.85 - now);
    EXPECT_EQ(f.Cell(0), before);
    f.Advance(0.1);
    EXPECT_EQ(f.Cell(0), "slots/scatter.svg");
    for (tv::Node* image : Slot_Spin_Handler::Inst->All_Item_Images_List[0]) {
        EXPECT_EQ(image->Img().sprite, "slots/scatter.svg");
    }
    // No line won: nothing lit, and the gate opens 1.1 s after the symbols were set.
    f.Advance(1.0);  // 1.95 s
    EXPECT_FALSE(Slot_Manager::Inst->CLICK_ACTION);
    for (tv::Node* indicator : Slot_UI_Manager::Inst->Line_OBJ) EXPECT_FALSE(indicator->active());
    f.Advance(0.1);  // 2.05 s
    EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
    EXPECT_FALSE(f.N("Slot_BigWin")->IsOpen());
    // Every reel landed: the strips are at rest.
    for (tv::Node* reel : Slot_Manager::Inst->All_Slot_Animator) {
        EXPECT_FALSE(reel->GetBehaviour<Slot_Reel>()->Spinning());
        EXPECT_EQ(reel->GetBehaviour<Slot_Reel>()->Offset(), 0);
    }
}

TEST(SlotResultSequence, TheSpinnerSetsTakeTurnsAndDoneStartsNothing) {
    SlotFixture f;
    f.Join();
    int* second = f.CountState(Slot_Manager::Inst->All_Slot_Animator_2[0], "SlotAnim");
    int* first = f.CountState(Slot_Manager::Inst->All_Slot_Animator[0], "SlotAnim");
    EXPECT_EQ(Slot_Spin_Handler::Inst->Last_Spiner, 1);
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    f.Advance(2.1);
    // Set 1's last reel has landed: set 2 shows now.
    EXPECT_EQ(Slot_Spin_Handler::Inst->Last_Spiner, 2);
    EXPECT_TRUE(f.N("Anim_Second_OBJ")->IsOpen());
    EXPECT_FALSE(f.N("Anim_First_OBJ")->IsOpen());
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    EXPECT_EQ(*second, 1);
    EXPECT_EQ(*first, 1);
    f.Advance(2.1);
    EXPECT_EQ(Slot_Spin_Handler::Inst->Last_Spiner, 1);

    // "done", whatever its value, is the end of an automatic run.
    for (Json done : {Json(true), Json(nullptr), Json("x")}) {
        f.Event("SLOT_STOP_SPIN", {{"done", done}});
        EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
    }
    EXPECT_EQ(*first, 1);
}

TEST(SlotResultSequence, AStripBlursAtFullSpeedAndLandsOnItsResultSharp) {
    SlotFixture f;
    f.Join();
    tv::Node* reel = Slot_Manager::Inst->All_Slot_Animator[2];
    auto* motion = reel->GetBehaviour<Slot_Reel>();
    tv::Node* topCell = motion->rows[motion->rows.size() - 3];
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    f.Advance(0.45);  // reel 3 started at 0.36 s
    EXPECT_TRUE(motion->Spinning());
    EXPECT_NE(topCell->Img().sprite.find("slots/blur/"), std::string::npos);
    // Strip pictures are blurred again for every spin.
    for (tv::Node* p : Slot_UI_Manager::Inst->List_Item_Images[2]) {
        EXPECT_NE(p->Img().sprite.find("slots/blur/"), std::string::npos);
    }
    f.Advance(1.2);  // landed at 1.46 s
    EXPECT_FALSE(motion->Spinning());
    EXPECT_EQ(topCell->Img().sprite, "slots/orange.svg");  // cell 2 of the result
    EXPECT_FLOAT_EQ(topCell->position.y, -130);
}

TEST(SlotResultSequence, ASymbolWithoutAPictureLeavesItsCellAndSequencesEndWithTheScene) {
    SlotFixture f;
    f.Join();
    const std::string before = f.Cell(4);
    auto cells = Cells();
    cells[4] = "unicorn";
    f.Event("SLOT_STOP_SPIN", Result(cells, Json::array({LineWin(1, 3, "seven", "300.00", 300)})));
    f.Advance(1.95);  // every reel has landed
    EXPECT_EQ(f.Cell(4), before);
    EXPECT_EQ(f.Cell(5), "slots/seven.svg");
    // Leaving mid-sequence: nothing of it runs on in the lobby.
    f.rt->scenes.Load("Dashboard");
    f.Advance(3.0);
    EXPECT_EQ(Slot_Manager::Inst, nullptr);
}

}  // namespace
