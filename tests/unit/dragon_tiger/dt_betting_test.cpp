/*
 * These tests drive a Dragon Tiger table with taps and server events and follow a bet from the
 * chosen chip, through the request sent, to the chip drawn, the balances and the payout. Taps are
 * judged by the requests they send; chips, totals and balances are judged after an event has come
 * in. Animations move on when a test runs frames or advances time, so each check sits a little
 * after the step it looks at is due. Every test builds its own fixture, and pointers taken from
 * the managers belong to that fixture's scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dt_fixture.h"
#include "games/dragon_tiger/dt_bet_selection.h"
#include "games/dragon_tiger/dt_circle_anim.h"
#include "games/dragon_tiger/dt_pfb_coins.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_sound_manager.h"

namespace {

using dttest::DTFixture;
using dttest::Player;

// Chips are direct children of the area they were bet on. A chip marked for destruction can still
// be in the child list until a later frame, so it is left out here and an area counts as empty
// once it has been cleared. The pointers are borrowed and must not be used after the table is
// cleared.
std::vector<tv::Node*> Tokens(tv::Node* area) {
    std::vector<tv::Node*> out;
    for (auto& c : area->children)
        if (c->name == "PFB_COINS" && !c->PendingDestroy()) out.push_back(c.get());
    return out;
}

float Dist(tv::Vec2 a, tv::Vec2 b) { return (a - b).Length(); }

TEST(DTChips, TenIsChosenAtStartAndATouchMovesTheChoiceAndTheBet) {
    DTFixture f;
    f.Frame();
    auto chip = [&](int v) { return f.N("Coin_" + std::to_string(v))->GetBehaviour<DT_BetSelection>(); };
    EXPECT_TRUE(chip(10)->Selected);
    EXPECT_EQ(DT_Manager::Inst->Selected_Bet_Amount, 10);
    EXPECT_EQ(chip(500)->Tint(), DT_BetSelection::kUnselected);

    // The sound count is compared with its value before the tap, because opening the scene may
    // already have used the same source.
    const int clicksBefore = DT_SoundManager::Inst->SFXAudio->playCount;
    f.Tap(f.N("Coin_500"));
    EXPECT_TRUE(chip(500)->Selected);
    EXPECT_FALSE(chip(10)->Selected);
    EXPECT_EQ(chip(10)->Tint(), DT_BetSelection::kUnselected);
    EXPECT_EQ(chip(500)->Tint(), DT_BetSelection::kSelected);
    EXPECT_EQ(DT_Manager::Inst->Selected_Bet_Amount, 500);
    EXPECT_EQ(DT_Manager::Inst->Selected_Bet_Ring->WorldPosition(), f.N("Coin_500")->WorldPosition());
    EXPECT_EQ(DT_SoundManager::Inst->SFXAudio->playCount, clicksBefore + 2);  // the touch and the selection

    // Each tap on an area sends a request of its own holding just that side, so the second message
    // has dragon 500 and no trace of the tie bet.
    f.Tap(f.N("USER_SEND_BET_tie"));
    f.Tap(f.N("USER_SEND_BET_dragon"));
    auto bets = f.Sent("DRAGON_TIGER_PLACE_BET");
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(bets[0].dump(), R"({"en":"DRAGON_TIGER_PLACE_BET","data":{"card_details":{"tie":500}}})");
    EXPECT_EQ(bets[1]["data"]["card_details"].dump(), R"({"dragon":500})");
    // No chip is drawn until the table broadcasts the bet.
    EXPECT_TRUE(Tokens(f.N("TieBox")).empty());
}

// The user id decides where a chip starts: the player's own place, the bettor's seat, or a shared
// place for someone who is not seated. The three bets go to different areas, so each area must
// hold exactly one chip when it is read.
TEST(DTBets, EachBettorsChipStartsAtTheirPlaceAndLandsAroundTheArea) {
    DTFixture f;
    f.Join(15, {Player("s1", 1234.5), Player("s2", 80)});
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "1,234.50");
    DT_PlayerManager* pm = DT_PlayerManager::Inst;
    auto* seat = pm->Player_Bot_List[0];

    struct Case {
        std::string user;
        std::string side;
        tv::Node* origin;
        tv::Node* centre;  // the point chips land around
    };
    const Case cases[] = {
        {"me", "dragon", DT_Manager::Inst->MyUser_Chal_Pos, pm->Dragon_Coin_Local_OBJ},
        {"s1", "tie", seat->node, pm->TieBox},
        {"stranger", "tiger", DT_Manager::Inst->Real_User_Chal_Pos, pm->Tiger_Coin_Local_OBJ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        tv::Node* area = pm->AreaOf(c.side);
        // "user_total_bet" is this bettor's stake and picks the chip picture, while the three side
        // keys are table totals for the labels. Tiger gets 250 against a stake of 100 so that a
        // mix-up of the two would show.
        f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", c.user},
                                          {"side", c.side},
                                          {"user_total_bet", "100"},
                                          {"dragon", "100"},
                                          {"tie", "100"},
                                          {"tiger", "250"}});
        auto tokens = Tokens(area);
        ASSERT_EQ(tokens.size(), 1u);
        tv::Node* t = tokens[0];
        // No time has passed since the event, so the chip must still be at its origin.
        EXPECT_LT(Dist(t->WorldPosition(), c.origin->WorldPosition()), 0.01f);
        EXPECT_EQ(t->GetBehaviour<DT_PFB_COINS>()->artwork, "100");
        f.Advance(1.05);
        const tv::Vec2 d = t->WorldPosition() - c.centre->WorldPosition();
        // A landing spot may lie up to 1.1 scene units from the centre on each axis; the extra
        // 0.01 absorbs float rounding.
        EXPECT_LE(std::fabs(d.x), 1.1f * kDT_SceneUnit + 0.01f);
        EXPECT_LE(std::fabs(d.y), 1.1f * kDT_SceneUnit + 0.01f);
        EXPECT_FLOAT_EQ(t->scale.x, 1);
    }
    EXPECT_EQ(f.Text("Txt_Total_Tiger_PlayCoin"), "250");
    // The stranger bet last, yet the seat of s1 is still the remembered one: a bettor without a
    // seat does not replace it. Its balance is 1234.50 less 100.
    EXPECT_EQ(pm->Chal_Player, seat);
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "1,134.50");
    EXPECT_EQ(DT_Manager::Inst->Coin_Audio_Source->playCount, 3);
}

// A seated player's balance depends on the stake alone, not on whether a chip could be drawn for
// it.
TEST(DTBets, SeatedBalanceFallsEvenWithoutAChipAndEarlyBetsAreDropped) {
    DTFixture f;
    f.Event("DRAGON_TIGER_BET_INFO",
            {{"user_id", "me"}, {"side", "dragon"}, {"user_total_bet", "10"}, {"dragon", "10"}});
    EXPECT_TRUE(Tokens(f.N("DragonBox")).empty());
    EXPECT_EQ(f.Text("Txt_Total_Dragon_PlayCoin"), "");  // before the join nothing is applied

    f.Join(15, Json::array({Player("s1", 2000)}));  // one element: explicit, or a compiler may take it as a copy
    // There is no area called "nowhere", so no chip appears, but the stake still counts: 2000 -
    // 250.5 - 250 = 1499.50. The first stake is a number and the second a string, and both forms
    // are accepted.
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "s1"}, {"side", "nowhere"}, {"user_total_bet", 250.5}});
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "s1"}, {"side", "tie"}, {"user_total_bet", "250"}, {"tie", "500"}});
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "1,499.50");
    auto tie = Tokens(f.N("TieBox"));
    ASSERT_EQ(tie.size(), 1u);
    EXPECT_EQ(tie[0]->GetBehaviour<DT_PFB_COINS>()->artwork, "");  // no 250 chip: the template
    EXPECT_EQ(f.Text("Txt_Total_Tie_PlayCoin"), "500");
    EXPECT_EQ(f.Text("Txt_Total_Dragon_PlayCoin"), "0");  // a key that is absent keeps its label
}

// Follows the payout on one clock that starts with the winners event: chips gathered by 0.55 s, on
// their last flight at 1.3 s, gone by 1.55 s.
TEST(DTPayout, ChipsGatherOnTheWinnerThenFlyToWinnersAndTheTableResets) {
    DTFixture f;
    f.Join(15, {Player("s1", 1000), Player("s2", 500)});
    // All four bet on the side that will lose, so every chip has to cross to the tiger area. The
    // stakes bring s1 to 950 and s2 to 450.
    for (const char* who : {"me", "s1", "stranger", "s2"})
        f.Event("DRAGON_TIGER_BET_INFO",
                {{"user_id", who}, {"side", "dragon"}, {"user_total_bet", "50"}, {"dragon", "200"}});
    // Lets the bet flights finish first, so the later positions come from the payout alone.
    f.Advance(1.1);
    f.Event("DRAGON_TIGER_WINNER_DECLARE", {{"win_card", "tiger"}, {"last_win_cards", Json::array()}});
    f.Event("DRAGON_TIGER_WINNERS_INFO",
            {{"users_bets", {{"s1", "150"}, {"me", -50}, {"stranger", 20}, {"s2", "-25.5"}}}});
    DT_Manager* dm = DT_Manager::Inst;
    DT_PlayerManager* pm = DT_PlayerManager::Inst;
    // There is one target per entry of "users_bets", in the order sent, whether the amount is
    // positive or negative. Users without a seat get the same places their chips started from.
    ASSERT_EQ(dm->TargetList.size(), 4u);
    EXPECT_EQ(dm->TargetList[0], pm->Player_Bot_List[0]->node);
    EXPECT_EQ(dm->TargetList[1], dm->MyUser_Chal_Pos);
    EXPECT_EQ(dm->TargetList[2], dm->Real_User_Chal_Pos);
    EXPECT_EQ(dm->TargetList[3], pm->Player_Bot_List[1]->node);
    EXPECT_EQ(DT_SoundManager::Inst->SFXAudio->lastPlayed, DT_Asset("dt_sfx_5"));

    // Chips remain children of the area they were bet on while they fly elsewhere, so they are
    // looked up in the dragon area although tiger won.
    auto tokens = Tokens(f.N("DragonBox"));
    ASSERT_EQ(tokens.size(), 4u);
    f.Advance(0.55);
    for (tv::Node* t : tokens) EXPECT_LT(Dist(t->WorldPosition(), pm->Tiger_Coin_Local_OBJ->WorldPosition()), 1.f);

    f.Advance(0.75);  // 1.3 s: every token is on its last flight, towards one of the winners
    for (tv::Node* t : tokens) {
        float best = 1e9f;
        for (const auto& target : dm->TargetList)
            best = std::min(best, Dist(t->WorldPosition(), target->WorldPosition()));
        // Which chip flies to which target is left open: each one only has to be nearer to some
        // target than half the way from the tiger area to the first target.
        EXPECT_LT(best, Dist(pm->Tiger_Coin_Local_OBJ->WorldPosition(), dm->TargetList[0]->WorldPosition()) * 0.5f);
    }
    // Results: the winning seat's balance grows in the shortest form, losses only show.
    EXPECT_EQ(f.Text("Player_0/TxtPlusMinus"), "+150");
    EXPECT_EQ(f.N("Player_0/TxtPlusMinus")->text->color, (tv::Color{0, 1, 0, 1}));
    // 950 after the stake plus 150 gives 1100. The 450.00 of s2 below is still 500 less the stake
    // of 50.
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "1100");
    EXPECT_EQ(f.Text("Player_1/TxtPlusMinus"), "-25.5");
    EXPECT_EQ(f.N("Player_1/TxtPlusMinus")->text->color, (tv::Color{1, 0, 0, 1}));
    EXPECT_EQ(f.Text("Player_1/TxtChips"), "450.00");
    EXPECT_EQ(f.Text("MyUser/TxtPlusMinus"), "-50");
    EXPECT_TRUE(pm->Player_Bot_List[0]->WinCircleANim->Showing());
    // The marks for having bet are already down at this point, before the chips themselves are
    // removed.
    EXPECT_FALSE(pm->Player_Bot_List[0]->Played_Chips);
    EXPECT_FALSE(pm->Played_Chips);

    f.Advance(0.25);  // 1.55 s: the table is cleared
    EXPECT_TRUE(Tokens(f.N("DragonBox")).empty());
    EXPECT_EQ(f.Text("Txt_Total_Dragon_PlayCoin"), "");
    EXPECT_FALSE(f.N("TigerBox_Light")->active());
    f.Advance(3.0);
    EXPECT_FALSE(pm->Player_Bot_List[0]->WinCircleANim->Showing());
}

// With an empty "users_bets" there is no target to fly to, so the chip is still on the winning
// area at 1.2 s, when it would otherwise have left.
TEST(DTPayout, NoWinnersStillGathersTheChipsUntilTheTableIsCleared) {
    DTFixture f;
    f.Join(15);
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "x"}, {"side", "tie"}, {"user_total_bet", "10"}});
    f.Advance(1.1);
    f.Event("DRAGON_TIGER_WINNER_DECLARE", {{"win_card", "dragon"}, {"last_win_cards", Json::array()}});
    f.Event("DRAGON_TIGER_WINNERS_INFO", {{"users_bets", Json::object()}});
    tv::Node* t = Tokens(f.N("TieBox")).at(0);
    f.Advance(1.2);
    EXPECT_LT(Dist(t->WorldPosition(), DT_PlayerManager::Inst->Dragon_Coin_Local_OBJ->WorldPosition()), 1.f);
    f.Advance(0.4);
    EXPECT_TRUE(Tokens(f.N("TieBox")).empty());
}

}  // namespace

namespace {

// "PLACE BET ERROR" closes itself after 3 s. A tap aimed at its OK button a
// moment too late must not land on the tie area below and bet.
TEST(DTBets, ATapOnTheSpotOfAMessageThatJustClosedItselfPlacesNoBet) {
    DTFixture f;
    f.Join(15);
    f.Tap(f.N("Coin_500"));
    // Presses and releases at a bare point, in separate frames, so the input system itself decides
    // which button lies there.
    auto tapAt = [&](tv::Vec2 p) {
        f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerDown, p, {}}});
        f.Frame({tv::InputEvent{tv::InputEvent::Kind::PointerUp, p, {}}});
    };
    // The error flag and text sit beside "data", not inside it, so the whole message is handed to
    // the receiver.
    f.receiver->ReceiveData(
        Json::parse(R"({"en":"DRAGON_TIGER_PLACE_BET","err":true,"msg":"Betting is closed","data":{}})"));
    ASSERT_TRUE(CommenMSG::Inst->node->IsOpen());
    tv::Node* ok = CommenMSG::Inst->node->Find("BTN_OK");
    const tv::Vec2 okSpot = ok->WorldPosition();
    // Proves that the spot belongs to OK while the message is open; without this the later taps
    // would say nothing about the overlap.
    ASSERT_EQ(f.rt->input.ButtonAt(okSpot, f.rt->Roots()), ok);
    f.Advance(3.05);
    ASSERT_FALSE(CommenMSG::Inst->node->IsOpen());
    const size_t before = f.Sent("DRAGON_TIGER_PLACE_BET").size();
    f.Advance(0.2);
    // About a quarter of a second has passed since the message closed at 3 s, which is inside the
    // half second during which the spot stays blocked.
    tapAt(okSpot);
    EXPECT_EQ(f.Sent("DRAGON_TIGER_PLACE_BET").size(), before);
    // Elsewhere the table takes taps at once.
    f.Tap(f.N("Coin_100"));
    EXPECT_EQ(DT_Manager::Inst->Selected_Bet_Amount, 100);

    // Half a second after the close the spot is the table's again: the tie
    // area lies under the OK button.
    f.Advance(0.35);
    // The waits now add up to about 0.6 s since the close, so this tap reaches the tie area and
    // bets the newly chosen 100.
    tapAt(okSpot);
    auto bets = f.Sent("DRAGON_TIGER_PLACE_BET");
    ASSERT_EQ(bets.size(), before + 1);
    EXPECT_EQ(bets.back()["data"]["card_details"].dump(), R"({"tie":100})");

    // A message closed with its own OK leaves nothing behind.
    f.receiver->ReceiveData(
        Json::parse(R"({"en":"DRAGON_TIGER_PLACE_BET","err":true,"msg":"Betting is closed","data":{}})"));
    tapAt(okSpot);
    EXPECT_FALSE(CommenMSG::Inst->node->IsOpen());
    // The tap before this one was used up by OK. This one bets at once, which makes two bets since
    // the count was taken: one after the wait and this one.
    tapAt(okSpot);
    EXPECT_EQ(f.Sent("DRAGON_TIGER_PLACE_BET").size(), before + 2);
}

}  // namespace
