// Betting at the Roulette table: chips chosen silently, bets sent from the
// spot touched with its bet id, chips drawn only from the server's broadcast
// (other players' vanishing after 1.1 s), winning spots glowing, and the
// payout gathered at the total-bet icon and flown to the winners.
#include <gtest/gtest.h>

#include "games/roulette/rl_bet_selection.h"
#include "games/roulette/rl_number_clicked.h"
#include "games/roulette/rl_player_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "games/table/seat.h"
#include "rl_fixture.h"

namespace {

using rltest::Player;
using rltest::RLFixture;

// The glow is shown and hidden through its scale, so half size is the dividing line. A spot
// without a Glow node counts as unlit.
bool Lit(RLFixture& f, const std::string& spot) {
    tv::Node* glow = f.N(spot + "/Glow");
    return glow && glow->scale.x > 0.5f;
}

TEST(RLBets, TheSpotTouchedSendsItsBetIdAndMarksItself) {
    struct Case {
        const char* spot;  // node touched
        const char* sent;  // "card_details" key
    };
    // Number spots carry a "_b" in the node name that must not reach the server, while the other
    // spots send their name as it is.
    const Case cases[] = {{"7_b", "7"},       {"0_b", "0"},     {"36_b", "36"},      {"red", "red"},
                          {"1st12", "1st12"}, {"col3", "col3"}, {"19to36", "19to36"}};
    RLFixture f;
    f.Join("game_timer_start", 15);
    f.Tap(f.N("Coin_500"));
    f.Frame();
    EXPECT_EQ(Roullate_Manager::Inst->Selected_Bet_Amount, 500);
    tv::AudioSource* sfx = Roullate_SoundManager::Inst->SFXAudio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        // Counting before each tap makes the check relative: every touch must add exactly one
        // message and one click, whatever the earlier spots left behind.
        const size_t before = f.Sent("ROULETTE_PLACE_BET").size();
        const int clicks = sfx->playCount;
        f.Tap(f.N(c.spot));
        f.Frame();
        auto sent = f.Sent("ROULETTE_PLACE_BET");
        ASSERT_EQ(sent.size(), before + 1);
        // The bet id is the key and the chosen chip the value, so touching 7_b with the 500 chip
        // sends {"7": 500}.
        EXPECT_EQ(sent.back()["data"]["card_details"], Json({{c.sent, 500}}));
        EXPECT_EQ(sfx->playCount, clicks + 1);
        EXPECT_EQ(sfx->lastPlayed, RL_Asset("rl_sfx_38"));
        // Only the spot of the last bet is lit.
        for (const Case& other : cases) EXPECT_EQ(Lit(f, other.spot), std::string(other.spot) == c.spot) << other.spot;
        EXPECT_TRUE(f.Chips(c.spot).empty()) << "no chip before the server's broadcast";
    }
    // The last spot touched, 19to36, is still lit at this point, so the reset has a mark to clear.
    Roullate_Manager::Inst->RESET_ALL_BOX_GLOW();
    for (const Case& c : cases) EXPECT_FALSE(Lit(f, c.spot)) << c.spot;
}

TEST(RLBets, ChipButtonsChooseSilentlyCoin10First) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    tv::AudioSource* sfx = Roullate_SoundManager::Inst->SFXAudio;
    // Coin_10 is the choice on joining, before any chip has been touched.
    EXPECT_EQ(Roullate_Manager::Inst->Selected_Bet_Amount, 10);
    EXPECT_TRUE(f.N("Coin_10")->GetBehaviour<Roullate_BetSelection>()->Selected);
    const int before = sfx->playCount;
    f.Tap(f.N("Coin_1000"));
    f.Frame();
    EXPECT_EQ(Roullate_Manager::Inst->Selected_Bet_Amount, 1000);
    EXPECT_FALSE(f.N("Coin_10")->GetBehaviour<Roullate_BetSelection>()->Selected);
    // A chip that is not chosen is tinted to half brightness.
    EXPECT_EQ(f.N("Coin_10")->GetBehaviour<Roullate_BetSelection>()->Tint().r, 0.5f);
    EXPECT_EQ(sfx->playCount, before);
    // One ring serves all the chips and moves to the chosen one.
    EXPECT_EQ(f.N("Selected_Bet_Ring")->WorldPosition().x, f.N("Coin_1000")->WorldPosition().x);
}

TEST(RLBets, ChipsComeFromTheBroadcastOthersVanishAfterOnePointOneSeconds) {
    RLFixture f;
    // The list fills the seats in order: r0 sits at Player_0 with 20000 and r1 at Player_1 with
    // 3000.
    Json robots = Json::array({Player("r0", 20000), Player("r1", 3000)});
    f.Join("game_timer_start", 15, robots);
    tv::AudioSource* coins = Roullate_Manager::Inst->Coin_Audio_Source;
    f.Bet("me", "7", "100", 100);     // the player
    f.Bet("r0", "red", "500", 600);   // a seat
    f.Bet("x9", "2nd12", "50", 650);  // someone without a seat
    f.Bet("r1", "99", "10", 660);     // no such spot: no chip, the seat still pays
    // The total is the server's own figure from the last broadcast, and here it equals 100 + 500 +
    // 50 + 10. It counts the bet on "99", though that one makes no chip and so no coin sound: four
    // bets, three sounds.
    EXPECT_EQ(f.Text("Txt_TotalBet"), "660");
    EXPECT_EQ(coins->playCount, 3);
    EXPECT_EQ(coins->lastPlayed, RL_Asset("rl_sfx_40"));
    f.Advance(1.0);
    ASSERT_EQ(f.Chips("7_b").size(), 1u);
    ASSERT_EQ(f.Chips("red").size(), 1u);
    ASSERT_EQ(f.Chips("2nd12").size(), 1u);
    EXPECT_EQ(f.Chips("7_b")[0]->FindChild("MyCoin_IMG")->Img().sprite, RL_Asset("chip_100.svg"));
    // Each seat pays what its broadcast names: 20000 - 500 = 19500, and 3000 - 10 = 2990.
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "19,500.00");
    EXPECT_EQ(f.Text("Player_1/TxtChips"), "2,990.00");
    // Everyone's chip is on show until 1.1 s; then only the player's.
    for (const char* spot : {"7_b", "red", "2nd12"}) EXPECT_GT(f.Chips(spot)[0]->scale.x, 0.5f) << spot;
    // This brings the clock to 1.2 s, just past the 1.1 s at which the others' chips go.
    f.Advance(0.2);
    EXPECT_GT(f.Chips("7_b")[0]->scale.x, 0.5f);
    // The chips of others are scaled to nothing but stay as nodes under their spot. The payout
    // relies on that, as it shows them again to gather them.
    EXPECT_EQ(f.Chips("red")[0]->scale.x, 0);
    EXPECT_EQ(f.Chips("2nd12")[0]->scale.x, 0);
    f.Advance(0.5);
    // Landed on its spot, within half a unit of the spot's chip point.
    const float u = Roullate_PlayerManager::kSceneUnit;
    const tv::Vec2 spot = f.N("7_b/ChipPoint")->WorldPosition(), chip = f.Chips("7_b")[0]->WorldPosition();
    // A chip lands with a random-looking offset from the chip point, so the check is a box around
    // it; the extra 0.01 absorbs float rounding.
    EXPECT_LE(std::fabs(chip.x - spot.x), 0.5f * u + 0.01f);
    EXPECT_LE(std::fabs(chip.y - spot.y), 0.5f * u + 0.01f);
}

// However the chips scatter, they lie inside their spot, and a number's or a
// dozen's caption stays readable beside them (its text is roughly 0.6 of the
// font size wide per character and 0.72 high).
TEST(RLBets, ChipsLieInsideTheirSpotOffTheNumbersCaption) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    struct Case {
        const char* bet;
        const char* spot;
        bool clearOfCaption;
    };
    const Case cases[] = {{"7", "7_b", true},       {"36", "36_b", true},  {"0", "0_b", true},
                          {"2nd12", "2nd12", true}, {"odd", "odd", false}, {"col2", "col2", false}};
    // Twelve chips on each spot sample the scatter, as one chip could land well by luck.
    for (const Case& c : cases)
        for (int i = 0; i < 12; ++i) f.Bet("me", c.bet, "10");
    f.Advance(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spot);
        tv::Node* spot = f.N(c.spot);
        tv::Node* caption = spot->FindChild("Caption");
        ASSERT_TRUE(caption);
        const auto chips = f.Chips(c.spot);
        ASSERT_EQ(chips.size(), 12u);
        for (tv::Node* chip : chips) {
            const tv::Vec2 d = chip->WorldPosition() - spot->WorldPosition();
            // The radius must include the node's scale, since that is the size at which the chip
            // is drawn.
            const float r = chip->size.x * chip->scale.x / 2;
            // The chip's far edge, not just its centre, has to lie within the spot, with 1.5 units
            // of tolerance.
            EXPECT_LE(std::fabs(d.x) + r, spot->size.x / 2 + 1.5f);
            EXPECT_LE(std::fabs(d.y) + r, spot->size.y / 2 + 1.5f);
            if (!c.clearOfCaption) continue;
            const float font = caption->Txt().size;
            // These are half extents, so 0.6 and 0.72 are halved to 0.3 and 0.36. A two-character
            // caption at font size 40 gives 24 by 14.4 around the spot's centre.
            const tv::Vec2 text{0.3f * font * caption->Txt().text.size(), 0.36f * font};
            // Being clear along one axis is enough: a chip straight above the number shares its x
            // range but does not cover it.
            EXPECT_TRUE(std::fabs(d.x) >= text.x + r || std::fabs(d.y) >= text.y + r) << d.x << ", " << d.y;
        }
    }
}

TEST(RLBets, WinningSpotsGlowAndNoOtherDoes) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    // The counters are attached before the result arrives, and they count how often each glow
    // enters its animation. A glow that plays twice, or on the wrong spot, is caught even if it
    // has ended by the time of the check.
    std::map<std::string, int*> glows;
    for (Roullate_NumberClicked* spot : Roullate_Manager::Inst->All_HightLight_Glow_OBJ)
        glows[spot->node->name] = f.CountState(spot->Glow, "Glow_HightLight_Anim");
    // The numbers 0 to 36 make 37 spots, and bets such as red or 1st12 make the other 12.
    EXPECT_EQ(glows.size(), 37u + 12u);
    f.Event("ROULETTE_WINNER_DECLARE",
            {{"all_winner_slots", {"7", "\"red\"", "nowhere", "1st12"}}, {"last_win_cards", {"7"}}});
    // The slot "red" arrives wrapped in quotes of its own and must still match, while "nowhere"
    // matches no spot and must not stop "1st12" after it.
    for (auto& [name, count] : glows)
        EXPECT_EQ(*count, name == "7_b" || name == "red" || name == "1st12" ? 1 : 0) << name;
    f.Advance(0.1);
    EXPECT_TRUE(Lit(f, "7_b"));
    f.Advance(4);
    EXPECT_FALSE(Lit(f, "7_b")) << "the glow ends; only a bet's mark stays";
}

TEST(RLPayout, ChipsGatherAtTheTotalBetIconThenFlyToTheWinnersAndTheTableClears) {
    RLFixture f;
    Json robots = Json::array({Player("r0", 20000)});
    f.Join("game_timer_start", 15, robots);
    f.Bet("me", "17", "100", 100);
    f.Bet("r0", "black", "50", 150);
    f.Bet("x1", "odd", "10", 160);
    // After 2 s the chips of r0 and x1 are already hidden, so the gather has to bring them back.
    f.Advance(2);
    tv::AudioSource* sfx = Roullate_SoundManager::Inst->SFXAudio;
    const tv::Vec2 icon = f.N("_TotalVBet_Chip_Icon")->WorldPosition();
    // Amounts are net per user id: me and r0 win, x1 loses 10 and has no seat.
    f.Event("ROULETTE_WINNERS_INFO", {{"users_bets", {{"me", 3500}, {"r0", 50}, {"x1", -10}}}});
    EXPECT_EQ(sfx->lastPlayed, RL_Asset("rl_sfx_39"));
    // At 1.2 s the chips have reached the icon and the first flight to a winner, at 1.25 s, has
    // not begun.
    f.Advance(1.2);
    // The nodes are kept to be measured again during the flight. They are destroyed when the table
    // clears, so these pointers must not be used after that.
    std::vector<tv::Node*> all;
    for (const char* s : {"17_b", "black", "odd"})
        for (tv::Node* c : f.Chips(s)) all.push_back(c);
    ASSERT_EQ(all.size(), 3u);
    for (tv::Node* c : all) {
        EXPECT_GT(c->scale.x, 0.5f) << "shown again for the gather";
        EXPECT_LT(std::hypot(c->WorldPosition().x - icon.x, c->WorldPosition().y - icon.y), 1.f);
    }
    f.Advance(1.0);  // 2.2 s: every token is on its last flight (from 1.25 to 1.75 s)
    EXPECT_EQ(f.Text("MyUser/Win_Plus_Minus_Anim/TxtPlusMinus"), "+3500");
    EXPECT_EQ(f.Text("Player_0/Win_Plus_Minus_Anim/TxtPlusMinus"), "+50");
    for (tv::Node* c : all) EXPECT_LT(c->scale.x, 1.f) << "shrinking away";
    f.Advance(0.9);  // 3.1 s: cleared
    EXPECT_EQ(f.Text("Txt_TotalBet"), "0");
    // Chips leaves out nodes already marked for destruction, so an empty list means cleared, not
    // merely shrunk.
    for (const char* s : {"17_b", "black", "odd"}) EXPECT_TRUE(f.Chips(s).empty()) << s;
    // The flag has to drop with the chips, or the next round would start as if bets were still
    // lying on the table.
    EXPECT_FALSE(Roullate_PlayerManager::Inst->Played_Chips);
}

TEST(RLPayout, WithNobodyToPayTheChipsStayAtTheIconUntilTheTableClears) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    f.Bet("x1", "5", "10", 10);
    f.Advance(2);
    // With no user in the list there is no target to fly to, so the gather is the last movement.
    f.Event("ROULETTE_WINNERS_INFO", {{"users_bets", Json::object()}});
    f.Advance(2.5);
    ASSERT_EQ(f.Chips("5_b").size(), 1u);
    const tv::Vec2 icon = f.N("_TotalVBet_Chip_Icon")->WorldPosition();
    const tv::Vec2 at = f.Chips("5_b")[0]->WorldPosition();
    EXPECT_LT(std::hypot(at.x - icon.x, at.y - icon.y), 1.f);
    EXPECT_GT(f.Chips("5_b")[0]->scale.x, 0.5f);
    // 2.5 + 0.6 = 3.1 s, the same moment at which the table clears when there are winners.
    f.Advance(0.6);
    EXPECT_TRUE(f.Chips("5_b").empty());
}

TEST(RLWallet, TheWalletUpdateShowsTheServersTotalOnThePanel) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    EXPECT_EQ(f.Text("TxtUserChips"), "5,000.00");
    f.Event("UPDATED_WALLET", {{"chips", 4000}, {"total_wallet", "12345.5"}});
    // The message carries two amounts, and the panel must take total_wallet, sent as text, over
    // the 4000 in chips.
    EXPECT_EQ(f.Text("TxtUserChips"), "12,345.50");
    // The session's balance has to follow too, so the panel and the session do not disagree.
    EXPECT_DOUBLE_EQ(f.gs->_userData.Chips, 12345.5);
}

}  // namespace
