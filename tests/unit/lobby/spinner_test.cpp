/*
 * Drives the lobby's spinner screens through the shared fixture: taps go in, messages the client
 * sent are counted or compared, and answers are injected as raw JSON envelopes through Res(). Time
 * moves only when a test calls Advance() or Frame(), so the state of a turning wheel can be read
 * in the middle of a spin. The wheel tests start from a fixture with the spinner already open. The
 * records tests cover the tabbed lists and the live feed, including pushes that arrive before the
 * screen was opened.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lobby/spinner/spinner_hendler.h"
#include "lobby/spinner/spinner_records.h"
#include "lobby_fixture.h"
#include "ui/tab_bar.h"

namespace {

using lobbytest::LobbyFixture;

// Starts a test in the lobby with the spinner open and its opening time elapsed. Inst is read
// after the tap and the wait, and s is not owned here.
struct Spinner : LobbyFixture {
    Spinner() {
        EnterLobby();
        Tap(Find("OPEN_SPINNER"));
        Advance(0.35);
        s = Spinner_Hendler::Inst;
    }
    // Answers a spin and lets the wheel turn to its end (300 frames).
    void SpinTo(int index) {
        Res(R"({"en":"SPINNER_START","err":false,"data":{"win_index":)" + std::to_string(index) +
            R"(,"win_nu":"500","user_points":"300"}})");
        Advance(5.1);
    }
    float Angle() const { return s->WheelAngle(); }
    Spinner_Hendler* s = nullptr;
};

// Choosing a wheel must change four things together: the type requested from the server, the
// visible face, the button backgrounds and the large background. The old button has to fall back
// to pink, otherwise two wheels would look selected.
TEST(SpinnerWheel, OpeningShowsSilverAndAsksForItsLabels) {
    Spinner f;
    EXPECT_TRUE(f.Find("Spinner_Hendler")->IsOpen());
    EXPECT_EQ(f.LastSent("SPINNER_INFO"), (Json{{"type", "silver"}}));
    EXPECT_TRUE(f.s->Silver_Spinner_OBJ->IsOpen());
    EXPECT_FALSE(f.s->Gold_Spinner_OBJ->IsOpen());
    EXPECT_EQ(f.s->SilverLeftButtonBG->image->sprite, f.s->Blue_Box_SP);

    f.Tap(f.Find("OPEN_Diamond_SP"));
    EXPECT_EQ(f.s->CurrectSpinType, "diamond");
    EXPECT_EQ(f.LastSent("SPINNER_INFO"), (Json{{"type", "diamond"}}));
    EXPECT_TRUE(f.s->Diamond_Spinner_OBJ->IsOpen());
    EXPECT_FALSE(f.s->Silver_Spinner_OBJ->IsOpen());
    EXPECT_EQ(f.s->DiamondLeftButtonBG->image->sprite, f.s->Blue_Box_SP);
    EXPECT_EQ(f.s->SilverLeftButtonBG->image->sprite, f.s->Pink_Box_SP);
    EXPECT_EQ(f.s->SpinBG->image->sprite, f.s->Spin_BG_Sprite_List[2]);
}

// The type inside the answer picks the face to fill, not the wheel on show: silver is open here,
// yet the gold labels change. A missing spinner_points leaves the points text alone, which is why
// 1200 is still there after the second answer.
TEST(SpinnerWheel, LabelsGoToTheWheelTheAnswerNames) {
    Spinner f;
    f.Res(R"({"en":"SPINNER_INFO","err":false,"data":{"type":"gold","spinner_points":"1200",
              "spin_slot":["50","250","100","500","75","2.5K","125","1K","150","5K","200","375"]}})");
    EXPECT_EQ(f.s->Gold_Spin_Text_List[5]->text->text, "2.5K");
    EXPECT_EQ(f.s->Silver_Spin_Text_List[5]->text->text, "");  // the silver face stays as it was
    EXPECT_EQ(f.Text("TxtAvailablePoints"), "1200");
    // Fewer than twelve: the rest keep their texts. An unknown type fills the silver face.
    f.Res(R"({"en":"SPINNER_INFO","err":false,"data":{"type":"bronze","spin_slot":["A","B"]}})");
    EXPECT_EQ(f.s->Silver_Spin_Text_List[1]->text->text, "B");
    EXPECT_EQ(f.s->Silver_Spin_Text_List[2]->text->text, "");
    EXPECT_EQ(f.Text("TxtAvailablePoints"), "1200");
}

TEST(SpinnerWheel, StopsOnTheServersSegmentTurningMoreThanFiveTimes) {
    Spinner f;
    f.Tap(f.Find("BTN_CENTER_SPIN"));
    ASSERT_EQ(f.Sent("SPINNER_START").size(), 1u);
    EXPECT_TRUE(f.Busy());  // one press, one spin
    f.SpinTo(7);
    EXPECT_FALSE(f.s->spinning);
    EXPECT_NEAR(f.Angle(), 210.f, 1e-3);
    // The raw rotation keeps its full turns while WheelAngle() reduces it to one circle. Segment 7
    // ends at 30 * 7 - 1800 = -1590 degrees, and adding five turns of 360 gives the 210 checked
    // above.
    EXPECT_FLOAT_EQ(f.s->Spin_Rect->rotation, 30.f * 7 - 1800.f);
    EXPECT_EQ(f.Text("Txt_Win_Claim"), "500");
    EXPECT_EQ(f.Text("TxtAvailablePoints"), "300");

    // The next spin starts from there and still turns more than five times,
    // always clockwise, ending exactly on its own segment.
    const float start = f.Angle();
    f.Res(R"({"en":"SPINNER_START","err":false,"data":{"win_index":0,"win_nu":"10","user_points":"200"}})");
    f.Advance(1.0 / 60);
    EXPECT_TRUE(f.s->spinning);
    // One frame into the new spin the raw rotation is 210 and no longer -1590. Both are the same
    // position on screen, so dropping the old turns causes no visible jump.
    EXPECT_FLOAT_EQ(f.s->Spin_Rect->rotation, start);
    float last = start;
    bool clockwise = true;
    // 330 frames are 5.5 s, longer than the spin. Comparing neighbouring frames catches a brief
    // turn backwards that the end position alone would hide; equal values are allowed because the
    // wheel rests at the end.
    for (int i = 0; i < 330; ++i) {
        f.Advance(1.0 / 60);
        clockwise = clockwise && f.s->Spin_Rect->rotation <= last;
        last = f.s->Spin_Rect->rotation;
    }
    EXPECT_FALSE(f.s->spinning);
    EXPECT_TRUE(clockwise);
    EXPECT_NEAR(f.Angle(), 0.f, 1e-3);
    // Segment 0 rests on a multiple of 360. Starting from 210, more than 1800 degrees clockwise
    // means going below -1590, and the first such multiple is -1800, a turn of 2010 degrees.
    EXPECT_GT(start - f.s->Spin_Rect->rotation, 1800.f);
}

TEST(SpinnerWheel, NoSecondSpinWhileTurningAndTheWinPopupClosesItself) {
    Spinner f;
    f.Res(R"({"en":"SPINNER_START","err":false,"data":{"win_index":3,"win_nu":"100","user_points":"400"}})");
    f.Advance(1);
    ASSERT_TRUE(f.s->spinning);
    // Calling the handler directly shows that the refusal sits in the handler itself and does not
    // depend on the button being blocked.
    f.s->BTN_CENTER_SPIN();
    f.Tap(f.Find("OPEN_Gold_SP"));  // the turning wheel keeps its face
    EXPECT_TRUE(f.Sent("SPINNER_START").empty());
    EXPECT_EQ(f.s->CurrectSpinType, "silver");
    EXPECT_FALSE(f.Find("Spinner_Win_POP")->IsOpen());
    // Brings the clock to 5.2 s after the answer, just past the end of the spin, which is when the
    // win popup opens. The next two waits reach 9.7 s, still inside the popup's 5 s, and then 10.6
    // s, which leaves time for it to close.
    f.Advance(4.2);
    EXPECT_FALSE(f.s->spinning);
    EXPECT_TRUE(f.Find("Spinner_Win_POP")->IsOpen());
    f.Advance(4.5);
    EXPECT_TRUE(f.Find("Spinner_Win_POP")->IsOpen());
    f.Advance(0.9);  // 5 s after it opened, and its close
    EXPECT_FALSE(f.Find("Spinner_Win_POP")->IsOpen());
}

// Twelve segments of 30 degrees make valid indexes 0 to 11, so 12 and -1 are the nearest values
// outside. A text index and a missing one must also leave the wheel still, since there is no
// segment to stop on.
TEST(SpinnerWheel, RefusedOrBrokenAnswersStartNoSpin) {
    Spinner f;
    f.Res(R"({"en":"SPINNER_START","err":true,"msg":"You need 100 spinner points","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "SPINNER START");
    EXPECT_FALSE(f.s->spinning);
    for (const char* bad : {R"({"win_index":12})", R"({"win_index":-1})", R"({"win_index":"x"})", R"({})"}) {
        f.Res(std::string(R"({"en":"SPINNER_START","err":false,"data":)") + bad + "}");
        EXPECT_FALSE(f.s->spinning) << bad;
    }
}

TEST(SpinnerRecords, TabsAskForTheirListAndTheLiveFeedGrowsByOneRowAPush) {
    Spinner f;
    f.Tap(f.Find("OPEN_BIG_RECORD"));
    f.Advance(0.35);
    auto* r = Spinner_Records::Inst;
    EXPECT_TRUE(f.Find("Spinner_Records")->IsOpen());
    EXPECT_EQ(f.Sent("SPINNER_BIG_WINS").size(), 1u);
    f.Res(R"({"en":"SPINNER_BIG_WINS","err":false,"data":{"record_lists":[
        {"create_date":"24 Dec 2026, 12:30","name":"Asha","type":"Gold","win_amount":"5000"},
        {"create_date":"24 Dec 2026, 12:31","name":"Ravi","type":"Diamond","win_amount":"20000"}]}})");
    f.Frame();
    EXPECT_EQ(r->RecordRows(), 2u);
    EXPECT_EQ(f.Text("PFB_BIG_RECORD/TxtName"), "Asha");

    f.Tap(f.Find("BTN_RECORD"));
    EXPECT_EQ(f.Sent("SPINNER_RECORDS").size(), 1u);
    EXPECT_EQ(r->Tabs->Selected(), 1);
    // An empty list is a valid answer and has to clear the two rows left by the other tab, which
    // shares the same row area.
    f.Res(R"({"en":"SPINNER_RECORDS","err":false,"data":{"record_lists":[]}})");
    f.Frame();
    EXPECT_EQ(r->RecordRows(), 0u);

    for (int i = 0; i < 3; ++i) {
        f.Res(
            R"({"en":"SPINNER_CURRENT_WINS","err":false,"data":{"msg":"Asha won on the Gold wheel","win_amount":"500"}})");
        EXPECT_EQ(r->LiveRows(), static_cast<size_t>(i + 1));
    }
    // With the three rows above this makes 43 pushes, more than the feed keeps, so the count must
    // stop at the limit instead of growing with the session.
    for (int i = 0; i < 40; ++i)
        f.Res(R"({"en":"SPINNER_CURRENT_WINS","err":false,"data":{"msg":"x","win_amount":"1"}})");
    EXPECT_EQ(r->LiveRows(), Spinner_Records::kLiveRowsKept);

    f.Tap(f.Find("Spinner_Records/CLOSE_RECORD"));
    EXPECT_EQ(f.Sent("SPINNER_RECORD_CLOSE").size(), 1u);
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("Spinner_Records")->IsOpen());
}

}  // namespace

// Uses the plain lobby fixture because the Spinner one would open the wheel first. The records
// object has to exist and collect rows while its screen is closed, and opening the screen later
// must neither clear nor double them.
TEST(SpinnerRecords, LiveWinsPushedWhileTheScreenIsClosedWaitForItAndAGameTableIgnoresThem) {
    LobbyFixture f;
    f.EnterLobby();
    const std::string win =
        R"({"en":"SPINNER_CURRENT_WINS","err":false,"data":{"msg":"Ravi won on the Diamond wheel","win_amount":"20000"}})";
    // Neither the wheel nor the records were opened: the rows are kept.
    ASSERT_FALSE(f.Find("Spinner_Records")->IsOpen());
    f.Res(win);
    f.Res(win);
    f.Frame();
    ASSERT_NE(Spinner_Records::Inst, nullptr);
    EXPECT_EQ(Spinner_Records::Inst->LiveRows(), 2u);
    EXPECT_FALSE(f.Find("Spinner_Records")->IsOpen());

    f.Tap(f.Find("OPEN_SPINNER"));
    f.Advance(0.35);
    f.Tap(f.Find("OPEN_BIG_RECORD"));
    f.Advance(0.35);
    EXPECT_EQ(Spinner_Records::Inst->LiveRows(), 2u);
    EXPECT_EQ(f.Text("PFB_LIVE_SPIN_RECORD_/Txt_Message"), "Ravi won on the Diamond wheel");
    EXPECT_EQ(f.Text("PFB_LIVE_SPIN_RECORD_/TxtAmount"), "20000");
    EXPECT_FALSE(f.Find("TxtNoLive")->active());

    // At a game table the lobby's screens are gone; the push is dropped, no toast, no crash.
    f.Goto("DragonTiger");
    f.Res(win);
    f.Frame();
    EXPECT_FALSE(f.ToastOpen());
}
