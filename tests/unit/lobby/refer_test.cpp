/*
 * Drives the refer-and-earn screen and the ranking with taps and scripted answers. On
 * refer-and-earn a tab shows its panel and asks for its list, and the lists replace one another's
 * rows, so the rows on screen belong to the last good answer. RANK_LISTS serves both screens: the
 * answer goes to refer-and-earn while that is open and to the ranking otherwise, which makes the
 * order of closing and opening matter. Tests run a frame after an answer that replaces rows before
 * they count or read them.
 */
#include <gtest/gtest.h>

#include <string>

#include "lobby/refer/ranking.h"
#include "lobby/refer/ref_and_earn.h"
#include "lobby_fixture.h"
#include "ui/scroll_list.h"
#include "ui/tab_bar.h"

namespace {

using lobbytest::LobbyFixture;

// A ranking of `n` players, best first; the player "me" at position `mine`
// (0: not among them).
std::string RankList(int n, int mine, bool inList) {
    // Chips fall by one with each place, so they tell where a value came from: place 5 has
    // 1000000.25 - 5 = 999995.25. The level equals the place.
    Json list = Json::array();
    for (int p = 1; p <= n; ++p)
        list.push_back({{"_id", p == mine ? "me" : "p" + std::to_string(p)},
                        {"user_name", p == mine ? "Me" : "Player" + std::to_string(p)},
                        {"chips", 1000000.25 - p},
                        {"profile_url", "images/avatars/1.png"},
                        {"level", p}});
    // user_info is the same whatever the list holds. Its 12.5 chips and level 3 show whether a
    // screen read the player's line from here or from the list.
    Json env = {{"en", "RANK_LISTS"},
                {"err", false},
                {"data",
                 {{"rank_lists", list},
                  {"user_in_list", inList},
                  {"user_info", {{"user_name", "Me"}, {"chips", 12.5}, {"level", 3}}}}}};
    return env.dump();
}

// The Id "me" is the one RankList gives the player's own row, and it is set before the lobby is
// entered. The screen pointer is fetched once the screen has been opened.
struct Refer : LobbyFixture {
    Refer() {
        gs->_userData.Id = "me";
        EnterLobby();
        Tap(Find("OPEN_RefAndEarn_SC"));
        Advance(0.35);
        r = RefAndEarn::Inst;
    }
    RefAndEarn* r = nullptr;
};

// The opening counts as choosing tab 0: its request goes out, its panel is open and the marker
// stands on the first button.
TEST(ReferAndEarn, OpensOnTheRulesTabAndEachTabAsksForItsList) {
    Refer f;
    EXPECT_TRUE(f.Find("RefAndEarn")->IsOpen());
    EXPECT_EQ(f.Sent("REFER_RULE_INFO").size(), 1u);
    EXPECT_TRUE(f.r->Rules_SC->IsOpen());
    EXPECT_FALSE(f.r->Refaral_SC->IsOpen());
    EXPECT_EQ(f.r->Button_Selection->position, f.r->Button_List[0]->position);

    f.Res(R"({"en":"REFER_RULE_INFO","err":false,"data":{"user_counter":"4","yesterday_bonus":"12.5","bonus":"40",
              "rules_image":"images/refer/rules.png"}})");
    EXPECT_EQ(f.Text("TxtReferal_Bonus"), "4");
    EXPECT_EQ(f.Text("TxtYesterday_Bonus"), "12.5");
    EXPECT_EQ(f.Text("TxtCurrent_Bonus"), "40");
    // The picture comes from its own key, not from the bonus amount.
    ASSERT_FALSE(f.http.urls.empty());
    EXPECT_NE(f.http.urls.back().find("images/refer/rules.png"), std::string::npos);

    // The button number, the event it must send and the data that goes with it. A nullptr stands
    // for null data, as RANK_LISTS sends it. The number is also the index into the panels and the
    // button list.
    struct Tab {
        int n;
        const char* en;
        Json data;
    };
    for (const Tab& t : {Tab{1, "REFER_REFERREL_LISTS", {{"page", 1}}}, Tab{2, "RANK_LISTS", nullptr},
                         Tab{3, "GET_BONUS_ERN_LIST", {{"filter", "last_7_days"}, {"page", 1}}},
                         Tab{4, "GET_BONUS_RECORD", {{"page", 1}}}}) {
        f.Tap(f.Find("Button_Action_" + std::to_string(t.n)));
        EXPECT_EQ(f.LastSent(t.en), t.data) << t.en;
        EXPECT_TRUE(f.r->Tabs->panels[static_cast<size_t>(t.n)]->IsOpen()) << t.n;
        EXPECT_FALSE(f.r->Rules_SC->IsOpen()) << t.n;
        EXPECT_EQ(f.r->Button_Selection->position, f.r->Button_List[static_cast<size_t>(t.n)]->position);
    }
    f.r->Button_Action(7);  // no such tab: every panel hidden
    for (tv::Node* p : {f.r->Rules_SC, f.r->Refaral_SC, f.r->Rank_SC, f.r->MyBonus_SC, f.r->BonusRecord_SC})
        EXPECT_FALSE(p->IsOpen());
}

// The answers are fed in without choosing their tabs; the event name alone decides which kind of
// row is built.
TEST(ReferAndEarn, OnlyTheLastListsRowsExist) {
    Refer f;
    f.Res(R"({"en":"REFER_REFERREL_LISTS","err":false,"data":{"referrel_info_lists":[
        {"user_id":"100007","user_name":"Asha","today_bonus":"5","total_bonus":"25"},
        {"user_id":"100008","user_name":"Ravi","today_bonus":"0","total_bonus":"10"}]}})");
    EXPECT_EQ(f.r->CellCount(), 2u);
    EXPECT_EQ(f.Text("PFB_RAFFREALS/TxtName"), "Asha");
    f.Res(R"({"en":"GET_BONUS_RECORD","err":false,"data":{"bonus_records":[
        {"week_format":"Week 52, 2026","collect_date":"24 Dec 2026, 12:30","amount":"25","type_txt":"Referral bonus"}]}})");
    f.Frame();
    // Two referral rows and one bonus record would make 3 if the old rows were kept.
    EXPECT_EQ(f.r->CellCount(), 1u);  // the referral rows are gone first
    EXPECT_EQ(f.Find("PFB_RAFFREALS"), nullptr);
    EXPECT_EQ(f.Text("PFB_BonusRecord/TxtType"), "Referral bonus");
    f.Res(
        R"({"en":"GET_BONUS_ERN_LIST","err":false,"data":{"referrel_info_lists":[{"date":"24 Dec 2026","total_amount":"25"}]}})");
    f.Frame();
    EXPECT_EQ(f.Text("PFB_MyBonusTime_/TxtMSG"), "BONUS");
    // An error keeps the rows.
    f.Res(R"({"en":"GET_BONUS_RECORD","err":true,"msg":"Try later","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "BONUS RECORD");
    EXPECT_EQ(f.r->CellCount(), 1u);
}

TEST(ReferAndEarn, ThePeriodDropDownAsksForItsPeriod) {
    Refer f;
    f.Tap(f.Find("Button_Action_3"));
    const size_t asked = f.Sent("GET_BONUS_ERN_LIST").size();
    f.Tap(f.Find("DropDown_BonusMonth"));
    f.Frame();
    f.Tap(f.Find("DropDown_BonusMonth/Options/Option_1"));
    EXPECT_EQ(f.LastSent("GET_BONUS_ERN_LIST"), (Json{{"filter", "last_month"}, {"page", 1}}));
    // Setting the value does not go through a tap, so the handler is called by hand. Value 0 maps
    // to "last_7_days" and Option_1 to "last_month", and each change sends one request, hence
    // asked + 2.
    f.r->DropDown_BonusMonth->dropdown->value = 0;
    f.r->OnDropdownChanged(f.r->DropDown_BonusMonth);
    EXPECT_EQ(f.LastSent("GET_BONUS_ERN_LIST"), (Json{{"filter", "last_7_days"}, {"page", 1}}));
    EXPECT_EQ(f.Sent("GET_BONUS_ERN_LIST").size(), asked + 2);
}

// The words come from data.msg on success and from the outer msg on an error, and the two toasts
// differ in their header as well.
TEST(ReferAndEarn, ClaimEndsInAToastEitherWay) {
    Refer f;
    f.Tap(f.Find("CLAIM_BONUS"));
    EXPECT_EQ(f.Sent("REFER_BONUS_CLAIM").size(), 1u);
    f.Res(R"({"en":"REFER_BONUS_CLAIM","err":false,"data":{"msg":"Referral bonus of 25 collected"}})");
    EXPECT_EQ(f.ToastHeader(), "BONUS");
    EXPECT_EQ(f.ToastMsg(), "Referral bonus of 25 collected");
    f.Res(R"({"en":"REFER_BONUS_CLAIM","err":true,"msg":"No referral bonus to collect yet","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "CLAIM ERROR");
}

// The first answer arrives while refer-and-earn is open, so its four rows go there and the ranking
// stays empty. Once that screen is closed, the same event fills the ranking.
TEST(RankLists, GoToReferAndEarnWhileItIsOpenElseToTheRanking) {
    Refer f;
    f.Res(RankList(4, 0, false));
    f.Frame();
    EXPECT_EQ(f.r->DataParent->Rows().size(), 4u);
    EXPECT_EQ(Ranking::Inst->DataParent->Rows().size(), 0u);
    EXPECT_EQ(f.Text("PFB_RANK_/TxtRank"), "1");

    f.Tap(f.Find("CLOSE_RefAndEarn_SC"));
    f.Advance(0.35);
    f.Tap(f.Find("OPEN_RANKING"));
    f.Advance(0.35);
    // The first list was fed in without a request, so this one comes from opening the ranking.
    EXPECT_EQ(f.Sent("RANK_LISTS").size(), 1u);
    f.Res(RankList(6, 5, true));
    f.Frame();
    EXPECT_EQ(Ranking::Inst->DataParent->Rows().size(), 6u);
    // The player is fifth of six, so the own line takes place and chips from the list: 999,995.25,
    // not the 12.5 of user_info.
    EXPECT_EQ(f.Text("Ranking/OwnLine/TxtRankNo"), "5");
    EXPECT_EQ(f.Text("Ranking/OwnLine/TxtUserName"), "Me");
    EXPECT_EQ(f.Text("Ranking/OwnLine/TxtUserChips"), "999,995.25");
}

// The player is not in this list, so the own line falls back to user_info, with "100+" for the
// place.
TEST(RankLists, CrownsForTheFirstThreeGreyForTheSecondAndOneHundredPlusOffTheList) {
    LobbyFixture f;
    f.gs->_userData.Id = "me";
    f.EnterLobby();
    f.Tap(f.Find("OPEN_RANKING"));
    f.Advance(0.35);
    f.Res(RankList(5, 0, false));
    f.Frame();
    Ranking* k = Ranking::Inst;
    const auto& rows = k->DataParent->Rows();
    ASSERT_EQ(rows.size(), 5u);
    for (int r = 1; r <= 5; ++r) {
        auto* row = rows[static_cast<size_t>(r - 1)]->GetBehaviour<PFB_RANK>();
        SCOPED_TRACE(r);
        if (r <= 3) {
            EXPECT_EQ(row->TxtRankNo->text->text, "");
            EXPECT_TRUE(row->IMG_CROWN->active());
            // Places count from 1 and the sprites from 0, so place 1 has crown 0 and background 0.
            // From place 4 on, rows share background 3 and show their number instead of a crown.
            EXPECT_EQ(row->IMG_CROWN->image->sprite, k->Rank_Crown[static_cast<size_t>(r - 1)]);
            EXPECT_EQ(row->RankLable_BG->image->sprite, k->Rank_BG[static_cast<size_t>(r - 1)]);
        } else {
            EXPECT_EQ(row->TxtRankNo->text->text, std::to_string(r));
            EXPECT_FALSE(row->IMG_CROWN->active());
            EXPECT_EQ(row->RankLable_BG->image->sprite, k->Rank_BG[3]);
        }
        // Compares two truth values, so it fails when row 2 is not grey and also when another row
        // is.
        EXPECT_EQ(row->TxtName->text->color == PFB_RANK::kGrey, r == 2);
        EXPECT_EQ(row->TxtChips->text->color == PFB_RANK::kGrey, r == 2);
        EXPECT_EQ(row->IMG_VIP->image->sprite, f.gs->VIP_LEVEL_LIST[static_cast<size_t>(r)]);
    }
    EXPECT_EQ(f.Text("Ranking/OwnLine/TxtRankNo"), "100+");
    EXPECT_EQ(f.Text("Ranking/OwnLine/TxtUserChips"), "12.50");
    EXPECT_EQ(k->IMG_VIP->image->sprite, f.gs->VIP_LEVEL_LIST[3]);
}

}  // namespace
