/*
 * Drives the mail screen, the notice board and the winner pop-up as a player would, by tapping
 * nodes and feeding in server answers, then checks the requests sent and what is shown. Inbox and
 * Board extend the lobby fixture so that a test starts with its screen already open. Time moves
 * only through Advance and Frame, so a slide or a delay has to be stepped over before its result
 * is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lobby/mail/mail.h"
#include "lobby/mail/notice.h"
#include "lobby/noty_popup/noty_popup.h"
#include "lobby_fixture.h"
#include "ui/scroll_list.h"

namespace {

using lobbytest::LobbyFixture;

// Three cases: an unclaimed bonus, a claimed and read one, and a mail without a bonus. Mail 13
// still carries an amount of 7, so its hidden badge shows that is_bonus decides, not the amount.
constexpr const char* kInbox = R"({"en":"MAIL_LISTS","err":false,"data":{"mail_lists":[
    {"_id":"11","title":"Welcome","create_time":"24 Dec 2026, 12:30","is_bonus":true,"bonus":"100","is_claim":false},
    {"_id":"12","title":"Claimed gift","create_time":"24 Dec 2026, 12:31","is_bonus":true,"bonus":"50","is_claim":true,
     "is_readed":true},
    {"_id":"13","title":"News","create_time":"24 Dec 2026, 12:32","is_bonus":false,"bonus":"7"}]}})";

// Opens the inbox and answers its first MAIL_LISTS request, so the three rows exist once the
// constructor returns.
struct Inbox : LobbyFixture {
    Inbox() {
        EnterLobby();
        Tap(Find("OPEN_MAIL"));
        Advance(0.35);
        Res(kInbox);
        Frame();
    }
    // Looks the row up anew on each call and gives null when no listed row has the id, which the
    // delete test uses as its proof.
    PFB_MAIL* Row(const std::string& id) {
        for (tv::Node* r : Mail::Inst->DataParent->Rows())
            if (auto* m = r->GetBehaviour<PFB_MAIL>(); m && m->Mail_ID == id) return m;
        return nullptr;
    }
};

// The folder names are compared exactly as sent: "system", "Channel" and "personal". The first
// request comes from opening the screen, the other two from the taps.
TEST(MailInbox, OpensOnTheSystemFolderAndTheChannelFolderHasItsCapitalC) {
    Inbox f;
    EXPECT_EQ(f.Sent("MAIL_LISTS").front()["data"], (Json{{"type", "system"}}));
    EXPECT_EQ(Mail::Inst->GreenSelection->position, Mail::Inst->IMG_SYSTEM->position);
    f.Tap(f.Find("OPEN_CHANNEL_MAIL"));
    EXPECT_EQ(f.LastSent("MAIL_LISTS"), (Json{{"type", "Channel"}}));
    EXPECT_EQ(Mail::Inst->GreenSelection->WorldPosition(), Mail::Inst->IMG_CHANNEL->WorldPosition());
    f.Tap(f.Find("OPEN_PERSIONAL_MAIL"));
    EXPECT_EQ(f.LastSent("MAIL_LISTS"), (Json{{"type", "personal"}}));
}

TEST(MailInbox, RowsShowBonusBadgesAndReadMailsInWhite) {
    Inbox f;
    ASSERT_EQ(Mail::Inst->DataParent->Rows().size(), 3u);
    EXPECT_TRUE(f.Row("11")->BonusBox->active());
    EXPECT_EQ(f.Row("11")->Txt_Bonus->text->text, "100");
    EXPECT_FALSE(f.Row("13")->BonusBox->active());
    EXPECT_TRUE(f.Row("12")->Read());
    EXPECT_FALSE(f.Row("11")->Read());  // no "is_readed": the template's colours
    EXPECT_FALSE(f.Row("13")->Read());
    // An unclaimed bonus cannot be thrown away with its mail.
    EXPECT_FALSE(f.Row("11")->DeleteButton->active());
    EXPECT_TRUE(f.Row("12")->DeleteButton->active());
}

// The tap sends the request and opens the pop-up; the answer only fills it. The answers carry no
// mail id, so the claim has to use the one kept in Popup_Claim_ID at the tap. That is why the
// second round, on mail 11, must claim 11 and not 12.
TEST(MailInbox, OpeningAMailShowsItAtOnceAndFillsItFromTheAnswer) {
    Inbox f;
    f.Tap(f.Row("12")->node);
    EXPECT_TRUE(f.Busy());
    EXPECT_EQ(f.LastSent("MAIL_INFO"), (Json{{"mail_id", "12"}}));
    EXPECT_EQ(Mail::Inst->Popup_Claim_ID, "12");
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("OBJ_Mail_Popup")->IsOpen());
    // A claimed bonus: the badge stays in the list but there is no claim button.
    f.Res(R"({"en":"MAIL_INFO","err":false,"data":{"title":"Claimed gift","discription":"Enjoy","is_bonus":true,
              "is_claim":true,"bonus":"50"}})");
    EXPECT_EQ(f.Text("Txt_Popup_Header"), "Claimed gift");
    EXPECT_EQ(f.Text("Txt_Popup_FullMSG"), "Enjoy");
    EXPECT_FALSE(Mail::Inst->BTN_Mail_POPUP_CLAIM->active());
    EXPECT_EQ(f.Text("Txt_Popup_Bonus"), "");

    f.Tap(f.Find("BTN_Mail_POPUP_OK"));
    f.Advance(0.35);
    f.Tap(f.Row("11")->node);
    // Read from the tap on, before the answer is in.
    EXPECT_TRUE(f.Row("11")->Read());
    f.Res(
        R"({"en":"MAIL_INFO","err":false,"data":{"title":"Welcome","discription":"Hi","is_bonus":true,"is_claim":false,
              "bonus":"100"}})");
    f.Advance(0.35);
    ASSERT_TRUE(Mail::Inst->BTN_Mail_POPUP_CLAIM->active());
    EXPECT_EQ(f.Text("Txt_Popup_Bonus"), "100");
    f.Tap(f.Find("BTN_Mail_POPUP_CLAIM"));
    EXPECT_EQ(f.LastSent("MAIL_BONUS_CLAIM"), (Json{{"mail_id", "11"}}));
    f.Advance(0.35);
    // The pop-up closes on the claim itself; the answer comes later and shows as a toast.
    EXPECT_FALSE(f.Find("OBJ_Mail_Popup")->IsOpen());
    f.Res(R"({"en":"MAIL_BONUS_CLAIM","err":false,"data":{"msg":"Bonus of 100 claimed"}})");
    EXPECT_EQ(f.ToastHeader(), "BONUS CLAIM");
    EXPECT_EQ(f.ToastMsg(), "Bonus of 100 claimed");
    EXPECT_TRUE(f.Row("11")->DeleteButton->active());  // claimed: it may go now
    EXPECT_EQ(f.Sent("MAIL_LISTS").size(), 1u);        // the list is not asked again
}

TEST(MailInbox, DeletingHidesTheRowAtOnceAndTheAnswerIsAToast) {
    Inbox f;
    f.Tap(f.Row("12")->DeleteButton);
    EXPECT_EQ(f.LastSent("MAIL_REMOVE"), (Json{{"mail_id", "12"}}));
    EXPECT_TRUE(f.Busy());
    EXPECT_EQ(f.Row("12"), nullptr);
    EXPECT_EQ(Mail::Inst->DataParent->Rows().size(), 2u);
    f.Res(R"({"en":"MAIL_REMOVE","err":false,"data":{"msg":"Mail deleted"}})");
    EXPECT_EQ(f.ToastHeader(), "MAIL REMOVE");
    EXPECT_EQ(f.ToastMsg(), "Mail deleted");
    // A refusal has its message beside "data" instead of inside it, and its toast has another
    // header than a success.
    f.Res(R"({"en":"MAIL_REMOVE","err":true,"msg":"Mail not found","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "MAIL DELETE");
}

struct Board : LobbyFixture {
    Board() {
        // Set before the board opens, as the picture addresses are built on it: the counts below
        // look for "files/notices/".
        config->S3URL = "http://127.0.0.1:3000/files/";
        EnterLobby();
        Tap(Find("OPEN_NOTICE_SC"));
        Advance(0.35);
    }
    // Builds a NOTICE_LISTS answer that gives each panel a picture numbered by its place in names:
    // for "hot" and six names, hot0.png to hot5.png. The number in a fetched address thus tells
    // which panel it was for.
    static std::string Pictures(const std::string& header, const std::vector<const char*>& names) {
        Json panel = Json::object();
        for (size_t i = 0; i < names.size(); ++i) panel[names[i]] = "notices/" + header + std::to_string(i) + ".png";
        return Json{{"en", "NOTICE_LISTS"}, {"err", false}, {"data", {{"header", header}, {"panel", panel}}}}.dump();
    }
    // Counts repeated fetches of the same picture too, so a second load would show.
    size_t Fetches(const std::string& part) const {
        return static_cast<size_t>(std::count_if(http.urls.begin(), http.urls.end(), [&](const std::string& u) {
            return u.find(part) != std::string::npos;
        }));
    }
};

TEST(NoticeBoard, EachGroupsPicturesLoadOncePerVisit) {
    Board f;
    EXPECT_EQ(f.LastSent("NOTICE_LISTS"), (Json{{"title", ""}, {"header", "hot"}}));
    EXPECT_EQ(Notice::Inst->ShownBox(), 0);
    EXPECT_TRUE(Notice::Inst->Hots_Box->IsOpen());
    const std::vector<const char*> hot(Notice::kHotPanels.begin(), Notice::kHotPanels.end());
    f.Res(Board::Pictures("hot", hot));
    EXPECT_EQ(f.Fetches("files/notices/hot"), 6u);
    EXPECT_NE(f.http.urls.back().find("hot5.png"), std::string::npos);  // "VIP level activites", box 5
    f.Tap(f.Find("OPEN_Hots"));
    f.Res(Board::Pictures("hot", hot));
    EXPECT_EQ(f.Fetches("files/notices/hot"), 6u);  // asked again, loaded once

    f.Tap(f.Find("OPEN_Nitice"));
    EXPECT_EQ(f.LastSent("NOTICE_LISTS"), (Json{{"title", ""}, {"header", "notice"}}));
    // Boxes are numbered through both groups: the six hot ones are 0 to 5, so the first notice box
    // is 6. Button 2 of the notice group therefore shows box 8 in the next test.
    EXPECT_EQ(Notice::Inst->ShownBox(), 6);
    EXPECT_TRUE(Notice::Inst->Notice_Box->IsOpen());
    EXPECT_FALSE(Notice::Inst->Hots_Box->IsOpen());
    EXPECT_EQ(Notice::Inst->Head_IMG_BG->image->sprite, Notice::Inst->Head_BG_List[1]);
    f.Res(Board::Pictures("notice", {Notice::kNoticePanels.begin(), Notice::kNoticePanels.end()}));
    EXPECT_EQ(f.Fetches("files/notices/notice"), 4u);
}

TEST(NoticeBoard, ButtonsShowTheirOwnBoxOnly) {
    Board f;
    f.Tap(f.Find("Hots_Button_Action_4"));
    EXPECT_EQ(Notice::Inst->ShownBox(), 4);
    EXPECT_EQ(Notice::Inst->Button_Selection->position, Notice::Inst->Hots_Button_List[4]->position);
    f.Tap(f.Find("OPEN_Nitice"));
    f.Tap(f.Find("Notice_Button_Action_2"));
    EXPECT_EQ(Notice::Inst->ShownBox(), 8);
    EXPECT_EQ(Notice::Inst->Button_Selection2->position, Notice::Inst->Notice_Button_List[2]->position);
    Notice::Inst->Notice_Button_Action(9);  // out of range: nothing changes
    EXPECT_EQ(Notice::Inst->ShownBox(), 8);
}

// The checks fall at 0.5 s, 2.9 s and 3.25 s after the win: in place at the first two, hidden
// again at the third. The scene is changed first, to show that the pop-up outlives the lobby
// scene.
TEST(WinnerPopup, SlidesInWithinHalfASecondAndOutThreeSecondsLaterInAnyScene) {
    LobbyFixture f;
    f.EnterLobby();
    // A game table: the pop-up lives above every scene.
    f.Goto("DragonTiger");
    ASSERT_NE(NotyPopup::Inst, nullptr);
    tv::Node* pop = NotyPopup::Inst->node;
    const tv::Vec2 hidden = NotyPopup::Inst->Anim_Sourc->WorldPosition();
    const tv::Vec2 shown = NotyPopup::Inst->Anim_Destination->WorldPosition();
    EXPECT_EQ(pop->WorldPosition(), hidden);
    f.Res(R"({"en":"USER_WINNER_POPUP","err":false,"data":{"user_name":"Asha","cta":"Dragon Tiger",
              "winning_amount":"12000","profile_url":"images/avatars/2.png","vip_level":4}})");
    f.Advance(0.5);
    EXPECT_LT((pop->WorldPosition() - shown).Length(), 1.f);
    EXPECT_EQ(f.Text("NotyPopup/TxtName"), "Asha");
    EXPECT_EQ(f.Text("NotyPopup/TxtGameName"), "Dragon Tiger");
    EXPECT_EQ(f.Text("NotyPopup/TxtChips"), "12000");
    EXPECT_EQ(NotyPopup::Inst->Vip_Ring->image->sprite, f.gs->VIP_RING_LIST[4]);
    EXPECT_FALSE(pop->blocksRaycasts);  // the table under it keeps its taps
    f.Advance(2.4);
    EXPECT_LT((pop->WorldPosition() - shown).Length(), 1.f);
    f.Advance(0.35);
    EXPECT_LT((pop->WorldPosition() - hidden).Length(), 1.f);
}

// The second win comes at 2 s. At 4 s the first one's time is over, yet the pop-up must still be
// in place; at 5.5 s, 3.5 s after the second win, it must have moved away.
TEST(WinnerPopup, ASecondWinKeepsItUpForItsOwnThreeSeconds) {
    LobbyFixture f;
    f.EnterLobby();
    tv::Node* pop = NotyPopup::Inst->node;
    const tv::Vec2 shown = NotyPopup::Inst->Anim_Destination->WorldPosition();
    const std::string win = R"({"en":"USER_WINNER_POPUP","err":false,"data":{"user_name":"A","cta":"Dragon Tiger",
                                "winning_amount":"900","profile_url":"","vip_level":0}})";
    f.Res(win);
    f.Advance(2);
    f.Res(win);
    f.Advance(2);  // past the first win's 3 s
    EXPECT_LT((pop->WorldPosition() - shown).Length(), 1.f);
    f.Advance(1.5);
    EXPECT_GT((pop->WorldPosition() - shown).Length(), 50.f);
    // Bad data still slides it in and leaves the texts as they were.
    f.Res(R"({"en":"USER_WINNER_POPUP","err":false,"data":{"user_name":7,"vip_level":"x"}})");
    EXPECT_EQ(f.Text("NotyPopup/TxtGameName"), "Dragon Tiger");
}

}  // namespace

namespace {

// The language is picked in the settings while the other screens are closed, and each has to show
// it when opened. The spinner's header is read without an Advance, so its text must be set right
// at the tap.
TEST(MailInbox, OpensInTheChosenLanguage) {
    LobbyFixture f;
    f.EnterLobby();
    f.Tap(f.Find("OPEN_SETTING"));
    f.Advance(0.35);
    f.Tap(f.Find("LanguageButton_Action_4"));  // Marathi
    f.Tap(f.Find("CLOSE_SETTING"));
    f.Advance(0.35);
    f.Tap(f.Find("OPEN_MAIL"));
    f.Advance(0.35);
    EXPECT_EQ(f.Text("Mail/TxtHeader"), "मेल");
    EXPECT_EQ(f.Text("Txt_Left_SystemMail"), "सिस्टम मेल");
    EXPECT_EQ(f.Text("Txt_Chennal_Mail"), "चॅनल मेल");
    f.Tap(f.Find("CLOSE_MAIL"));
    f.Advance(0.35);
    f.Tap(f.Find("OPEN_SPINNER"));
    EXPECT_EQ(f.Text("Spinner_Hendler/TxtHeader"), "लकी स्पिन");
}

}  // namespace
