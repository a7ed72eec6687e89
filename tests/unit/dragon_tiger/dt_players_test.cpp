/*
 * These tests check who is shown at the table and in its lists: the six seats, the player's own
 * panel, the history strip and panel, and the list of online users. Joining and round set-up fill
 * seats from a list, while single join and leave events change one seat at a time. The two panels
 * first send a request when opened and are filled when the answer event arrives. The player's own
 * id gets neither a seat nor a row.
 */
#include <gtest/gtest.h>

#include "dt_fixture.h"
#include "games/dragon_tiger/dt_full_history_manager.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_online_user_manager.h"
#include "games/dragon_tiger/dt_pfb_hist_fight.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_player_manager.h"

namespace {

using dttest::DTFixture;
using dttest::Player;
using Status = DT_Player::Status;

// Returns the ids in seat order with an empty string for a free seat, so one comparison checks
// both who is seated and where.
std::vector<std::string> SeatIds() {
    std::vector<std::string> ids;
    for (auto* p : DT_PlayerManager::Inst->Player_Bot_List) ids.push_back(p->ID);
    return ids;
}

TEST(DTSeats, JoinFillsTheFirstSeatsAndTheOwnPanel) {
    DTFixture f;
    // The last argument for r2 is the VIP level and is used directly as an index into the ring
    // list: level 3 gives ring 3.
    f.Join(15, {Player("r1", 100), Player("r2", 2500.75, true, 3), Player("r3", 0)});
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"r1", "r2", "r3", "", "", ""}));
    auto& seats = DT_PlayerManager::Inst->Player_Bot_List;
    EXPECT_EQ(seats[1]->_Status, Status::Play);
    EXPECT_EQ(seats[3]->_Status, Status::Null);
    EXPECT_EQ(f.Text("Player_1/Txt_UserName"), "Ur2");
    EXPECT_EQ(f.Text("Player_1/TxtChips"), "2,500.75");
    EXPECT_EQ(f.N("Player_1/Vip_Ring")->image->sprite, GS::Inst->VIP_RING_LIST[3]);
    EXPECT_EQ(f.Text("Txt_MyUserName"), "Me");
    EXPECT_EQ(f.Text("Txt_MyUser_Chips"), "5,000.00");
    EXPECT_EQ(f.N("User_Vip_Ring")->image->sprite, GS::Inst->VIP_RING_LIST[0]);  // no "vip_level": ring 0

    // The wallet update of the session shows the player's new balance here.
    f.Event("UPDATED_WALLET", {{"chips", 10}, {"total_wallet", "7250.5"}});
    // The panel takes "total_wallet" as the new balance; the 10 in "chips" is not added to it.
    EXPECT_EQ(f.Text("Txt_MyUser_Chips"), "7,250.50");
}

// Round set-up writes its list over the seats from the first one on. The player's own entry uses
// up no seat, so b follows a directly, and g is left out once six are seated.
TEST(DTSeats, RoundSetUpSkipsThePlayerAndIgnoresExtras) {
    DTFixture f;
    // All six seats are taken beforehand, which shows that set-up replaces people and does not
    // look for free seats.
    f.Join(15, {Player("old1", 1), Player("old2", 1), Player("old3", 1), Player("old4", 1), Player("old5", 1),
                Player("old6", 1)});
    f.Event("DRAGON_TIGER_INIT_GAME", {{"user_lists",
                                        {Player("a", 1), Player("me", 1), Player("b", 1), Player("c", 1),
                                         Player("d", 1), Player("e", 1), Player("f", 1), Player("g", 1)}}});
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    f.Event("DRAGON_TIGER_INIT_GAME", {{"user_lists", Json::array({Player("z", 1)})}});
    // A list shorter than the table changes just the leading seats: z takes the place of a, and b
    // to f stay.
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"z", "b", "c", "d", "e", "f"}));
}

TEST(DTSeats, RealUsersTakeTheFirstFreeSeatAndLeavingEmptiesOnlyTheirs) {
    DTFixture f;
    f.Join(15, {Player("r1", 1), Player("r2", 1)});
    // Neither of these two gets a seat: the first is flagged true, the second carries the player's
    // own id. The users seated further down are flagged false and have other ids.
    f.Event("DRAGON_TIGER_JOIN_USERS", Player("bot", 5, true));
    f.Event("DRAGON_TIGER_JOIN_USERS", Player("me", 5, false));
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"r1", "r2", "", "", "", ""}));
    f.Event("DRAGON_TIGER_LEAVE_USERS", {{"_id", "r1"}});
    // An id that sits nowhere must leave all seats as they are.
    f.Event("DRAGON_TIGER_LEAVE_USERS", {{"_id", "nobody"}});
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"", "r2", "", "", "", ""}));
    EXPECT_EQ(f.Text("Player_0/Txt_UserName"), "");
    EXPECT_EQ(f.N("Player_0/User_PIC")->image->sprite, DT_PlayerManager::Inst->Player_Bot_List[0]->EmptySeat_Sprite);
    // Seats 0, 2, 3, 4 and 5 are free and are filled in that order around r2, so u2 ends up in
    // seat 2 and the sixth user finds nothing.
    for (const char* id : {"u1", "u2", "u3", "u4", "u5", "u6"})
        f.Event("DRAGON_TIGER_JOIN_USERS", Player(id, 5, false));
    EXPECT_EQ(SeatIds(), (std::vector<std::string>{"u1", "r2", "u2", "u3", "u4", "u5"}));  // u6 found no seat
    EXPECT_EQ(f.Text("Player_2/TxtChips"), "5.00");
}

TEST(DTHistory, StripAndFullPanelShowWinnersAndRanks) {
    DTFixture f;
    f.Join(15);
    // Each entry reads winner, bar, dragon card, ampersand, tiger card. The strip needs just the
    // winner, keeps the order sent and leaves slots without an entry blank.
    f.Event("DRAGON_TIGER_WINNER_DECLARE",
            {{"win_card", "tiger"},
             {"last_win_cards", {"dragon|heart-9&club-2", "tiger|spade-1&heart-5", "tie|club-7&spade-7"}}});
    auto& strip = DT_HistoryManager::Inst->DT_HIST_LIST;
    EXPECT_EQ(strip[0]->sprite, DT_HistoryManager::Inst->D_Hist_Sprite);
    EXPECT_EQ(strip[1]->sprite, DT_HistoryManager::Inst->T_Hist_Sprite);
    EXPECT_EQ(strip[2]->sprite, DT_HistoryManager::Inst->TIE_Hist_Sprite);
    EXPECT_EQ(strip[3]->sprite, "");

    f.Tap(f.N("Open_Full_History"));
    EXPECT_EQ(f.Sent("DRAGON_TIGER_RESULT_HISTORY").size(), 1u);
    // The keys must keep this spelling, because the panel reads the answer under exactly these
    // names.
    f.Event("DRAGON_TIGER_RESULT_HISTORY",
            {{"summanry", {{"dragon_per", "62.5"}, {"tiger_per", "25"}}},
             {"result_sums", {{{"dragon", "5"}, {"tie", "1"}, {"tiger", "2"}, {"total", "8"}}}},
             {"figth",
              {"tiger|diamond-12&spade-1", "dragon|club-11&heart-13", "tie|heart-7&spade-7", "dragon|spade-10&club-4"}},
             {"annal", {{{"result", {"dragon", "dragon", "tie"}}}, {{"result", {"tiger"}}}}}});
    auto* fh = DT_Full_HistoryManager::Inst;
    EXPECT_EQ(fh->Dragon_Percentage->Txt().text, "62.5");
    EXPECT_EQ(fh->Total_Count->Txt().text, "8");
    // The bar follows the dragon's percentage as a fraction: 62.5 becomes 0.625.
    EXPECT_FLOAT_EQ(fh->Percentage_Filler->Img().fillAmount, 0.625f);

    struct Row {
        std::string dragon, tiger;
        bool dragonRing, tigerRing;
    };
    // The list runs from the last entry to the first.
    const Row rows[] = {
        {"10", "4", true, false}, {"7", "7", false, false}, {"J", "K", true, false}, {"Q", "A", false, true}};
    ASSERT_EQ(fh->CellList.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        auto* r = fh->CellList[i]->GetBehaviour<DT_PFB_HIST_FIGHT>();
        EXPECT_EQ(r->Dragon_No->Txt().text, rows[i].dragon);
        EXPECT_EQ(r->Tiger_No->Txt().text, rows[i].tiger);
        // The rings follow the declared winner and not the ranks: "dragon|club-11&heart-13" shows
        // J against K with the dragon's ring lit. A tie lights neither. Ranks 1, 11, 12 and 13 are
        // written A, J, Q and K.
        EXPECT_EQ(r->Dragon_Ring->active(), rows[i].dragonRing);
        EXPECT_EQ(r->Tiger_Ring->active(), rows[i].tigerRing);
    }
    // Unlike the list of rows, this strip keeps the order sent, so the first entry, a tiger win,
    // comes first. Four entries leave slot 4 blank.
    EXPECT_EQ(fh->Uper_20_Card_Hist_List[0]->sprite, DT_HistoryManager::Inst->T_Hist_Sprite);
    EXPECT_EQ(fh->Uper_20_Card_Hist_List[4]->sprite, "");
    // Each "annal" entry fills a box list of its own from the start; the second has a single
    // result, so its next box stays blank.
    EXPECT_EQ(fh->Annal_Box_List[0].Boxes_List[2]->sprite, DT_HistoryManager::Inst->TIE_Hist_Sprite);
    EXPECT_EQ(fh->Annal_Box_List[1].Boxes_List[0]->sprite, DT_HistoryManager::Inst->T_Hist_Sprite);
    EXPECT_EQ(fh->Annal_Box_List[1].Boxes_List[1]->sprite, "");

    // A second answer replaces the rows.
    f.Event("DRAGON_TIGER_RESULT_HISTORY", {{"figth", {"tiger|heart-1&heart-2"}}});
    // Replaced rows leave their parent's child list with the next frame, so the child count is
    // read after it.
    f.Frame();
    EXPECT_EQ(fh->CellList.size(), 1u);
    EXPECT_EQ(fh->DataParent->children.size(), 1u);
}

TEST(DTOnlineUsers, ListLeavesOutThePlayerAndNumbersTheRest) {
    DTFixture f;
    f.Join(15);
    f.Tap(f.N("BTN_GROUP_LIST"));
    EXPECT_EQ(f.Sent("DRAGON_TIGER_JOINED_USER_LISTS").size(), 1u);
    f.Advance(0.35);
    EXPECT_TRUE(f.N("Online_User_Panel")->IsOpen());
    // The VIP level arrives as the string "null", as nothing or as a number. The first has to fall
    // back to ring 0.
    f.Event("DRAGON_TIGER_JOINED_USER_LISTS",
            {{"user_joins", {Player("a", 12.5, false, "null"), Player("me", 1), Player("b", 99999, false, 2)}}});
    auto& rows = DT_Online_User_Manager::Inst->UserCellList;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Find("Txt_Index")->Txt().text, "1");
    EXPECT_EQ(rows[0]->Find("TXt_Chips")->Txt().text, "12.50");
    EXPECT_EQ(rows[0]->Find("Vip_Ring")->Img().sprite, GS::Inst->VIP_RING_LIST[0]);
    // Numbers count the rows shown, not the entries received: b is third in the answer but gets
    // number 2, since the player was left out.
    EXPECT_EQ(rows[1]->Find("Txt_Index")->Txt().text, "2");
    EXPECT_EQ(rows[1]->Find("Txt_Name")->Txt().text, "Ub");
    EXPECT_EQ(rows[1]->Find("TXt_Chips")->Txt().text, "99,999.00");
    f.Tap(f.N("BTN_CLOSE"));
    // Closing is animated too, so the panel counts as closed after this wait.
    f.Advance(0.35);
    EXPECT_FALSE(f.N("Online_User_Panel")->IsOpen());
}

}  // namespace
