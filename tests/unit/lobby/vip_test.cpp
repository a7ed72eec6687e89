/*
 * Checks the VIP page and the daily bonus calendar by tapping through the lobby fixture and
 * injecting server answers. The VIP page opens at once and asks for its levels, after which
 * browsing works from that one answer. The calendar is the other way round: the tap only sends a
 * request, and the answer decides whether the screen opens. Both end a successful collect in the
 * same claimed popup, but the VIP page stays open beneath it while the calendar closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "lobby/vip/daily_bonus.h"
#include "lobby/vip/vip.h"
#include "lobby_fixture.h"

namespace {

using lobbytest::LobbyFixture;

// A "VIP_INFO" answer: 22 levels, level L needing 1000 * L * L of deposits
// (level 1: 1000, level 2: 4000, ...), bonuses numbered after their level.
std::string VipInfo(const std::string& deposit, double level1Upgrade = 1000) {
    Json levels = Json::array();
    for (int l = 0; l < 22; ++l) {
        const double up = l == 1 ? level1Upgrade : 1000.0 * l * l;
        levels.push_back({{"name", "VIP" + std::to_string(l)},
                          {"upgrade_amount", up},
                          {"daily_bouns", std::to_string(l * 5)},
                          {"weekly_bonus", std::to_string(l * 25)},
                          {"monthly_bonus", std::to_string(l * 100)},
                          {"level_bonus", std::to_string(l * 7)}});
    }
    Json env = {{"en", "VIP_INFO"}, {"err", false}, {"data", {{"deposit_amount", deposit}, {"level_configs", levels}}}};
    return env.dump();
}

// Opens the VIP page but sends no answer, so a test chooses its own data before it checks the
// texts. The arrow helpers go through taps, not direct calls.
struct VipScreen : LobbyFixture {
    VipScreen() {
        EnterLobby();
        Tap(Find("OPEN_VIP"));
        Advance(0.35);
        v = VIP::Inst;
    }
    void Right() { Tap(Find("BTN_LEFT_RIGHT_ARROW_R")); }
    void Left() { Tap(Find("BTN_LEFT_RIGHT_ARROW_L")); }
    VIP* v = nullptr;
};

TEST(Vip, OpeningShowsLevelZeroWithTheProgressTowardsLevelOne) {
    VipScreen f;
    EXPECT_EQ(f.Sent("VIP_INFO").size(), 1u);
    EXPECT_TRUE(f.Find("VIP")->IsOpen());
    // The page pairs the shown level with the target of the level after it: at level 0 the target
    // is level 1's 10000, and a deposit of 2500 fills the bar to 2500 / 10000 = 0.25.
    f.Res(VipInfo("2500", 10000));
    EXPECT_EQ(f.Text("Txt_Privelig_Level"), "VIP0 Privileges");
    EXPECT_EQ(f.Text("TxtUpgradeLevel"), "2500/10000");
    EXPECT_EQ(f.Text("TxtUpgradeLevel_Amount"), "10000");
    EXPECT_FLOAT_EQ(f.v->Vip_GreenFiller->image->fillAmount, 0.25f);
    EXPECT_EQ(f.v->User_VIP_LEVEL->image->sprite, f.gs->VIP_LEVEL_LIST[0]);
    EXPECT_EQ(f.v->User_VIP_Next_Level->image->sprite, f.gs->VIP_LEVEL_LIST[1]);
    EXPECT_EQ(f.Text("TXT_User_VIP_Next_Level"), "VIP1");
    EXPECT_EQ(f.Text("Txt_WeeklyBonusComes"), "0");
    EXPECT_FALSE(f.v->Left_Arraw->active());
    EXPECT_TRUE(f.v->Right_Arraw->active());
}

// Of the 22 levels sent, 19 is the last one that can be shown, because the page also needs the
// following level for its icon and target. At level 19 the bonus is 19 * 7 = 133 and the target
// 1000 * 20 * 20 = 400000.
TEST(Vip, BrowsingReachesLevelNineteenAndStopsAtBothEnds) {
    VipScreen f;
    f.Res(VipInfo("0"));
    f.Left();  // at level 0 the left arrow goes away
    EXPECT_EQ(f.v->Level, 0);
    EXPECT_FALSE(f.v->Left_Arraw->active());
    for (int i = 0; i < 19; ++i) f.Right();
    EXPECT_EQ(f.v->Level, 19);
    EXPECT_EQ(f.Text("Txt_Privelig_Level"), "VIP19 Privileges");
    EXPECT_EQ(f.Text("Txt_LevelBonusComes"), "133");   // level 19's own bonuses
    EXPECT_EQ(f.Text("TxtUpgradeLevel"), "0/400000");  // towards level 20
    EXPECT_EQ(f.v->User_VIP_Next_Level->image->sprite, f.gs->VIP_LEVEL_LIST[20]);
    // Reaching the last level does not hide the right arrow yet. Only the next press, which leaves
    // the level at 19, takes it away, and one step back to 18 brings it back.
    EXPECT_TRUE(f.v->Right_Arraw->active());
    f.Right();  // the 20th press
    EXPECT_EQ(f.v->Level, 19);
    EXPECT_FALSE(f.v->Right_Arraw->active());
    EXPECT_TRUE(f.v->Left_Arraw->active());
    f.Left();
    EXPECT_EQ(f.Text("Txt_Privelig_Level"), "VIP18 Privileges");
    EXPECT_TRUE(f.v->Right_Arraw->active());
    EXPECT_EQ(f.Sent("VIP_INFO").size(), 1u);  // browsing asks nothing

    // Closed at a high level, opened again at level 0 with the right arrow.
    f.Tap(f.Find("CLOSE_VIP"));
    f.Advance(0.35);
    // Closing resets the level, so the next opening does not start from 19 with the right arrow
    // still hidden.
    EXPECT_EQ(f.v->Level, 0);
    f.Tap(f.Find("OPEN_VIP"));
    f.Advance(0.35);
    f.Res(VipInfo("0"));
    EXPECT_EQ(f.Text("Txt_Privelig_Level"), "VIP0 Privileges");
    EXPECT_TRUE(f.v->Right_Arraw->active());
    EXPECT_FALSE(f.v->Left_Arraw->active());
}

// With a single entry there is no level 1 to take a target from. The target then reads 0 and the
// bar is full, so no division by zero reaches the fill amount.
TEST(Vip, AnswerMissingLevelsOrTargetsLeavesThePageStanding) {
    VipScreen f;
    f.Res(R"({"en":"VIP_INFO","err":false,"data":{"deposit_amount":"300","level_configs":[
        {"upgrade_amount":0,"daily_bouns":"1","weekly_bonus":"2","monthly_bonus":"3","level_bonus":"4"}]}})");
    EXPECT_EQ(f.Text("Txt_DailyBonusComes"), "1");
    EXPECT_EQ(f.Text("TxtUpgradeLevel"), "300/0");
    EXPECT_FLOAT_EQ(f.v->Vip_GreenFiller->image->fillAmount, 1.f);  // nothing left to reach
    f.Res(R"({"en":"VIP_INFO","err":false,"data":"not an object"})");
    // The right arrow still moves to level 1 although the data has no such entry, so showing a
    // level must cope with an index past the end of the list.
    f.Right();
    EXPECT_EQ(f.v->Level, 1);
}

// The presses only send requests; the popup waits for the answer. A refusal gives a toast and no
// popup.
TEST(Vip, CollectButtonsAskAndTheAnswerOpensTheClaimedPopup) {
    VipScreen f;
    f.Res(VipInfo("5000"));
    f.Tap(f.Find("Click_Weekly_Bonus"));
    f.Tap(f.Find("Click_Monthly_Bonus"));
    f.Tap(f.Find("Click_Level_Bonus"));
    EXPECT_EQ(f.Sent("WEEKLY_BONUS_COLLECT").size(), 1u);
    EXPECT_EQ(f.Sent("MONTHLY_BONUS_COLLECT").size(), 1u);
    EXPECT_EQ(f.Sent("LEVEL_BONUS_COLLECT").size(), 1u);
    f.Res(R"({"en":"WEEKLY_BONUS_COLLECT","err":true,"msg":"Already collected this week","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "WEEKLY BONUS");
    EXPECT_FALSE(f.Find("BONUS_CLAIM_POP")->IsOpen());
    f.Res(R"({"en":"WEEKLY_BONUS_COLLECT","err":false,"data":{"bonus":"125"}})");
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("BONUS_CLAIM_POP")->IsOpen());
    // The page is at level 0, where the weekly bonus is 0, so 125 can only have come from the
    // collect answer.
    EXPECT_EQ(f.Text("TxtClaimed_Amount"), "125");
    EXPECT_TRUE(f.Find("VIP")->IsOpen());  // the VIP screen stays
    f.Tap(f.Find("CLOSE_CLAIMED_MSG"));
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("BONUS_CLAIM_POP")->IsOpen());
}

// Stops right after the tap, with no wait and no answer, since the calendar does not open until
// the server has replied.
struct Daily : LobbyFixture {
    Daily() {
        EnterLobby();
        Tap(Find("OPEN_DAILY_BONUS"));
    }
    // Days count from 1 and the list from 0, so day 1 is entry 0. There is no range check: day
    // must lie between 1 and the number of tiles.
    PFB_DailyBonus* Tile(int day) { return DailyBonus::Inst->PFB_Bonus_list[static_cast<size_t>(day - 1)]; }
};

// Three states are covered in order: no answer yet, an answer without a bonus, and a press after
// that answer. The handler is called directly because the calendar never opened and there is no
// tile on screen to tap.
TEST(DailyBonusCalendar, OpensOnlyFromAnAnswerThatHasTodaysBonus) {
    Daily f;
    EXPECT_EQ(f.Sent("DAILY_BONUS_INFO").size(), 1u);
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("DailyBonus")->IsOpen());
    f.Res(R"({"en":"DAILY_BONUS_INFO","err":false,"data":{"day_bonus_availble":false,"day_curr":2}})");
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("DailyBonus")->IsOpen());
    EXPECT_EQ(f.ToastHeader(), "DAILY BONUS");
    EXPECT_EQ(f.ToastMsg(), "Not available now!");
    // A tile pressed without today's bonus says the same and asks nothing.
    DailyBonus::Inst->Btn_Claimed_Bonus();
    EXPECT_TRUE(f.Sent("DAILY_BONUS_COLLECT").empty());
}

// With day_curr at 3, tiles before it are checked, green, dimmed and disabled. Tile 3 is green and
// can be pressed, and later ones are plain but enabled too. Only days 1 and 3 are listed in the
// answer, so the state of tiles 2, 4 and 7 has to follow from day_curr alone.
TEST(DailyBonusCalendar, TilesShowDaysGoneTodayAndToCome) {
    Daily f;
    f.Res(R"({"en":"DAILY_BONUS_INFO","err":false,"data":{"day_bonus_availble":true,"day_curr":3,
              "days":[{"day":1,"bonus":"10"},{"day":3,"bonus":"30"}]}})");
    f.Advance(0.35);
    ASSERT_TRUE(f.Find("DailyBonus")->IsOpen());
    struct Row {
        int day;
        bool checked, green, dimmed, enabled;
    };
    for (const Row& r :
         {Row{1, true, true, true, false}, Row{2, true, true, true, false}, Row{3, false, true, false, true},
          Row{4, false, false, false, true}, Row{7, false, false, false, true}}) {
        PFB_DailyBonus* t = f.Tile(r.day);
        EXPECT_EQ(t->IMG_Checked->active(), r.checked) << r.day;
        EXPECT_EQ(t->BgImage->image->sprite == DailyBonus::Inst->DailyBonus_PFB_BG_Green, r.green) << r.day;
        EXPECT_EQ(t->Dimmed(), r.dimmed) << r.day;
        EXPECT_EQ(t->Interactable(), r.enabled) << r.day;
    }
    EXPECT_EQ(f.Tile(3)->TxtBonus->text->text, "30");
    EXPECT_EQ(f.Tile(1)->IMG_Checked, f.Tile(1)->node->children[2].get());  // the check is the third child

    // Tapping tile 4 while today is day 3 still sends one collect request. The popup then shows
    // the 30 from the answer.
    f.Tap(f.Tile(4)->node);  // which tile was pressed is not sent
    ASSERT_EQ(f.Sent("DAILY_BONUS_COLLECT").size(), 1u);
    f.Res(R"({"en":"DAILY_BONUS_COLLECT","err":false,"data":{"bonus":"30"}})");
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("BONUS_CLAIM_POP")->IsOpen());
    EXPECT_FALSE(f.Find("DailyBonus")->IsOpen());
    EXPECT_EQ(f.Text("TxtClaimed_Amount"), "30");
    // Collecting does not clear the flag on the client; it keeps the value from the last info
    // answer.
    EXPECT_TRUE(DailyBonus::Inst->available);  // until the next "DAILY_BONUS_INFO"
}

TEST(DailyBonusCalendar, TodayAlreadyCollectedIsCheckedAndDimmed) {
    Daily f;
    f.Res(R"({"en":"DAILY_BONUS_INFO","err":false,"data":{"day_bonus_availble":true,"day_curr":5}})");
    // The same calendar with today's bonus gone: its tile is checked and dimmed.
    f.Tile(5)->SET_DAY(5, false);
    EXPECT_TRUE(f.Tile(5)->IMG_Checked->active());
    EXPECT_TRUE(f.Tile(5)->Dimmed());
    EXPECT_FALSE(f.Tile(5)->Interactable());
    EXPECT_EQ(f.Tile(5)->BgImage->image->sprite, DailyBonus::Inst->DailyBonus_PFB_BG_Green);
}

}  // namespace

namespace {

// VipScreen is visible here because unnamed namespaces in one source file are all the same
// namespace.
TEST(Vip, RechargeOpensTheShopOverTheVipScreen) {
    VipScreen f;
    f.Tap(f.Find("BTN_BUY_VIP"));
    f.Advance(0.35);
    tv::Node* shop = f.Find("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_TRUE(f.Find("VIP")->IsOpen());
    // A higher sibling index is drawn later. Without this check the shop could count as open while
    // hidden behind the VIP page.
    EXPECT_GT(shop->SiblingIndex(), f.Find("VIP")->SiblingIndex());  // drawn over it
}

}  // namespace
