// The table kit under Roulette's policy, the table game still to be built on
// it: bets on named spots, other players' chips that vanish, a payout that
// gathers at one icon and shrinks the chips away, a panel that keeps its
// mark until the table is cleared, chip buttons without a click.
#include <gtest/gtest.h>

#include <cmath>

#include "games/table/chip_button.h"
#include "games/table/chip_token.h"
#include "games/table/seat.h"
#include "games/table/seat_manager.h"
#include "games/table/table.h"
#include "kit_fixture.h"
#include "platform/scene/animator.h"

namespace {

using kittest::KitFixture;
using kittest::TestHub;

// Sets up a wheel game on the table kit and follows bets from the placed chip to the payout and
// the clearing. WheelTable and WheelSeats supply policies and override the gather point, the
// clearing step and the lookup of spots; Wheel::Build joins them with seats, chips and buttons
// that all share TestHub's static events. BET_INFO puts tokens under a spot once InfoSetup is
// true. WinCoinMove_To_Winner then gathers them at the icon, sends them on their last flight and
// leads to ClearTable. Both tests check this sequence by advancing the clock to points just before
// and after each policy time.
class WheelTable : public tablekit::Table {
public:
    WheelTable() : Table(Policy()) {}
    tv::Node* icon = nullptr;
    int cleared = 0;
    tv::Node* GatherPoint() const override { return icon; }

protected:
    // Counts and removes nothing, so the tokens missing at the end of the payout test were not
    // taken away by this override.
    void ClearTable() override { ++cleared; }

private:
    // Static because it runs to produce the base class's constructor argument, before any member
    // of this object exists.
    static tablekit::TablePolicy Policy() {
        tablekit::TablePolicy p;
        p.events = "WHEEL";
        // The hub's events are static and outlive a scene. The fixture clears them before it
        // builds the next one, so listeners from one test do not reach another.
        p.hub = &TestHub::Hub();
        p.payoutSound = {39};
        p.clearAfter = 3.0;
        return p;
    }
};

class WheelSeats : public tablekit::SeatManager {
public:
    WheelSeats() : SeatManager(Policy()) {}
    // A spot is named by its bet id, numbers with "_b" after them.
    tv::Node* AreaOf(const std::string& side) const override {
        // The length decides what counts as a number: "7" has one character and becomes "7_b",
        // while "red" has three and is looked up unchanged. A spot with an id of one or two
        // characters therefore needs the suffix in its node name. An id such as "nowhere" matches
        // no node in this scene, and its bet must leave no chip.
        return tv::Scenes().Find(side.size() < 3 ? side + "_b" : side);
    }

private:
    static tablekit::SeatManagerPolicy Policy() {
        tablekit::SeatManagerPolicy p;
        p.events = "WHEEL";
        p.hub = &TestHub::Hub();
        p.chipPlaced = 40;
        p.scatter = 0.5f;
        p.landingOffset = {0, -1};
        p.flightSeconds = 1.5f;
        // Shorter than the 1.5 s flight, so other players' chips disappear while still in the air.
        // The local player's chip is exempt.
        p.hideOthersAfter = 1.1;
        // Keeps Played_Chips true through the result panel: the payout test still finds it set at
        // 1.85 s and false once the table has been cleared at 3 s.
        p.localKeepsMark = true;
        return p;
    }
};

// The scene's nodes belong to the fixture; this struct only points at them. The panel's animation
// state captures `this`, so a Wheel is declared before its KitFixture and must stay in place.
struct Wheel {
    WheelTable* table = nullptr;
    WheelSeats* seats = nullptr;
    int panelResults = 0;

    void Build(tv::Node& root) {
        tv::Node* gm = root.Add("Wheel");
        table = gm->AddBehaviour<WheelTable>();
        seats = gm->AddBehaviour<WheelSeats>();
        table->Coin_Audio_Source = &gm->Add("Coin_Audio_Source")->Audio();
        table->icon = tv::MakeNode(&root, "Total_Bet_Icon", {0, 300}, {20, 20});
        tablekit::ChipTokenPolicy coins;
        coins.hub = &TestHub::Hub();
        coins.sprite = [](std::string_view amount) { return "chip_" + std::string(amount); };
        coins.gatherSeconds = 0.7f;
        coins.pause = 0.75;
        coins.pauseLo = 0.5f;
        coins.pauseHi = 1.0f;
        coins.showOnGather = true;
        coins.shrinkSpeed = 3;
        // Takes `coins` by value, because the factory is called for each bet, long after Build has
        // returned. The node name is also what Tokens() searches for.
        table->PFB_COINS = [coins](tv::Node* spot) {
            tv::Node* t = tv::MakeNode(spot, "PFB_COINS", {0, 0}, {40, 40});
            t->scale = {0.4f, 0.4f};
            auto* c = t->AddBehaviour<tablekit::ChipToken>(coins);
            c->MyCoin_IMG = t->Add("MyCoin_IMG");
            return t;
        };
        // The bet of 25 in the first test matches neither entry and must still give a token.
        seats->Chips_Sprite_List = {"10", "50"};
        tv::MakeNode(&root, "7_b", {-200, 0}, {60, 60});
        tv::MakeNode(&root, "red", {200, 0}, {120, 60});
        for (int i = 0; i < 2; ++i) {
            tv::Node* s = tv::MakeNode(&root, "Seat_" + std::to_string(i), {-500.f + 1000.f * i, -200}, {100, 100});
            auto* seat = s->AddBehaviour<tablekit::Seat>(tablekit::SeatPolicy{&TestHub::Hub(), "Wheel_Player"});
            seat->TxtChips = s->Add("TxtChips");
            seats->Player_Bot_List.push_back(seat);
            // The same seat object goes into both lists, so the table and the seat manager see the
            // same player data.
            table->Total_Player_OBJ_List.push_back(seat);
        }
        table->MyUser_Chal_Pos = tv::MakeNode(&root, "Me", {-400, 300}, {60, 60});
        table->Real_User_Chal_Pos = tv::MakeNode(&root, "Others", {400, 300}, {60, 60});
        seats->Win_Plus_Minus_Anim = root.Add("Win_Plus_Minus_Anim");
        // Stands in for the panel's animation and counts how often the state is played.
        seats->Win_Plus_Minus_Anim->Anim().states["WinPlusMinus_Anim"] = [this](tv::Node&) { ++panelResults; };
        tablekit::ChipButtonPolicy chips{&TestHub::Hub(), {}, "Coin_10"};
        for (int v : {10, 50}) {
            // The comparison counts as 0 or 1, which puts the 10 button at x = -100 and the 50
            // button at x = 100.
            tv::Node* b = tv::MakeNode(&root, "Coin_" + std::to_string(v), {-100.f + 200.f * (v == 50), 320}, {60, 60});
            b->Img().color = tv::kWhite;
            b->AddBehaviour<tablekit::ChipButton>(chips)->MyValue = v;
        }
    }
};

std::vector<tv::Node*> Tokens(tv::Node* spot) {
    std::vector<tv::Node*> out;
    for (auto& c : spot->children)
        if (c->name == "PFB_COINS" && !c->PendingDestroy()) out.push_back(c.get());
    return out;
}

// As the dispatcher hands it over: read in place.
jv::Doc Bet(const std::string& who, const std::string& side, const std::string& amount) {
    return jv::Doc::FromJson({{"user_id", who}, {"side", side}, {"user_total_bet", amount}});
}

TEST(TableKit, OtherPlayersChipsVanishTheirOwnStayAndChipButtonsNeedNoClick) {
    Wheel w;
    KitFixture f([&](tv::Node& root) { w.Build(root); });
    // Seat 0 becomes player s1 with 900, so a bet of 10 must leave "890.00". Player x is given no
    // seat at all.
    w.seats->Player_Bot_List[0]->SET_PLAYER_DATA({{"_id", "s1"}, {"wallet", 900}});
    f.Tap(f.N("Coin_50"));
    EXPECT_EQ(w.table->Selected_Bet_Amount, 50);
    EXPECT_EQ(f.sound->SFXAudio->playCount, 0);

    w.table->BET_INFO(Bet("me", "7", "50"));
    EXPECT_TRUE(Tokens(f.N("7_b")).empty());  // no countdown since the join: dropped
    w.table->InfoSetup = true;
    w.table->BET_INFO(Bet("me", "7", "50"));
    w.table->BET_INFO(Bet("s1", "red", "10"));
    w.table->BET_INFO(Bet("x", "red", "25"));
    w.table->BET_INFO(Bet("x", "nowhere", "10"));
    ASSERT_EQ(Tokens(f.N("7_b")).size(), 1u);
    ASSERT_EQ(Tokens(f.N("red")).size(), 2u);
    tv::Node* mine = Tokens(f.N("7_b"))[0];
    EXPECT_EQ(mine->GetBehaviour<tablekit::ChipToken>()->artwork, "50");
    EXPECT_EQ(f.N("Seat_0/TxtChips")->Txt().text, "890.00");
    // Two bets by x, who has no seat, came after the one by s1, and Chal_Player still points at
    // s1's seat.
    EXPECT_EQ(w.seats->Chal_Player, w.seats->Player_Bot_List[0]);
    // Five calls give three sounds: the bet before InfoSetup and the one on "nowhere" play
    // nothing.
    EXPECT_EQ(w.table->Coin_Audio_Source->playCount, 3);
    EXPECT_EQ(w.table->Coin_Audio_Source->lastPlayed, "sfx_40");

    f.Advance(1.05);
    // A flight of 1 s would have landed by now and could not move further. At 1.6 s the chip must
    // have travelled on and come to rest.
    const tv::Vec2 at1s = mine->WorldPosition();
    f.Advance(0.15);  // 1.2 s: the others' chips are gone from sight, the player's stay
    for (tv::Node* t : Tokens(f.N("red"))) EXPECT_FALSE(t->IsOpen());
    EXPECT_TRUE(mine->IsOpen());
    f.Advance(0.4);  // the flight takes 1.5 s: still moving after 1 s
    EXPECT_GT((mine->WorldPosition() - at1s).Length(), 1.f);
    // The target is one scene unit below the spot, from landingOffset {0, -1}. The scatter of 0.5
    // is a limit for each axis, so the chip may land in a square around that point; 0.01 absorbs
    // rounding.
    const tv::Vec2 landing = f.N("7_b")->WorldPosition() + tv::Vec2{0, -tablekit::kSceneUnit};
    const tv::Vec2 d = mine->WorldPosition() - landing;
    EXPECT_LE(std::fabs(d.x), 0.5f * tablekit::kSceneUnit + 0.01f);
    EXPECT_LE(std::fabs(d.y), 0.5f * tablekit::kSceneUnit + 0.01f);
}

TEST(TableKit, PayoutGathersAtTheIconShrinksTheChipsAwayAndKeepsThePanelsMarkUntilCleared) {
    Wheel w;
    KitFixture f([&](tv::Node& root) { w.Build(root); });
    w.seats->Player_Bot_List[0]->SET_PLAYER_DATA({{"_id", "s1"}, {"wallet", 900}});
    w.table->InfoSetup = true;
    for (const char* who : {"me", "s1", "x"}) w.table->BET_INFO(Bet(who, "red", "10"));
    // Past both the 1.1 s hiding and the 1.5 s flight, so the payout starts from resting chips of
    // which two are hidden.
    f.Advance(1.6);
    auto tokens = Tokens(f.N("red"));
    ASSERT_EQ(tokens.size(), 3u);

    w.table->WinCoinMove_To_Winner({{"users_bets", {{"me", 20}, {"s1", -10}}}});
    EXPECT_EQ(f.sound->SFXAudio->lastPlayed, "sfx_39");
    for (tv::Node* t : tokens) EXPECT_TRUE(t->IsOpen());  // hidden chips show for the gather
    f.Advance(0.75);
    for (tv::Node* t : tokens) EXPECT_LT((t->WorldPosition() - w.table->icon->WorldPosition()).Length(), 1.f);
    EXPECT_EQ(w.panelResults, 0);
    f.Advance(1.1);                // 1.85 s: every token has begun its last flight, shrinking
    // The count goes by tokens and not by players: users_bets names two, but three chips lie on
    // the spot.
    EXPECT_EQ(w.panelResults, 3);  // once per flight: the mark is kept
    EXPECT_TRUE(w.seats->Played_Chips);
    for (tv::Node* t : tokens) EXPECT_LT(t->scale.x, 1.f);
    EXPECT_EQ(w.table->cleared, 0);
    f.Advance(1.2);  // 3.05 s: the table is cleared
    EXPECT_EQ(w.table->cleared, 1);
    // Searches the spot again instead of reading `tokens`, whose pointers may be stale after the
    // clearing.
    EXPECT_TRUE(Tokens(f.N("red")).empty());
    EXPECT_FALSE(w.seats->Played_Chips);
}

}  // namespace
