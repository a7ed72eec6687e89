// The real client at the development server's Roulette table: a guest
// downloads the game, bets on a number and on an outside spot, sees the
// spin, the number, the winning spots and the payout, and the wallet at the
// table and back in the lobby follows the server's settlements to the cent;
// a player thrown out mid-spin comes back into the running round after
// logging in again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "integration/client_process.h"
#include "platform/json/value.h"

namespace {

using namespace tv::itest;
struct RouletteTable : ClientTest {};

const std::string kEnterTable = std::string(kGuestToLobby) + EnterGame("Tile_Roulette", "Roulette", true);

TEST_F(RouletteTable, ANumberAndAnOutsideBetSettleTheWalletToTheCentAtTheTableAndInTheLobby) {
    tv::nettest::DevServer server({"--fast", "--admin", "--seed", "7"});
    ASSERT_TRUE(server.Start());
    // The ball lands on 17 in the first round, on 4 in the second.
    ASSERT_EQ(server.Admin("/admin/roulette/spin", Json{{"number", 17}}), 200);
    ASSERT_EQ(server.Admin("/admin/roulette/spin", Json{{"number", 4}}), 200);
    std::ofstream(script) << kEnterTable
                          << "expect-text Txt_Timer_Status \"Start Betting\" 20\n"
                             "click Coin_100\n"
                             "click 17_b\n"
                             "click Coin_50\n"
                             "click red\n"
                             "wait-for 17_b/PFB_COINS\n"
                             "wait-for red/PFB_COINS\n"
                             "expect-text Txt_Timer_Status \"Free Time\" 10\n"
                             "expect-text Roullate_Hist_Card_0/Txt_Hist_No 17 15\n"
                             "expect-text MyUser/Win_Plus_Minus_Anim/TxtPlusMinus +3450 10\n"
                             "expect-text Txt_Timer_Status \"Start Betting\" 20\n"
                             "click Coin_10\n"
                             "click 1st12\n"
                             "wait-for 1st12/PFB_COINS\n"
                             "expect-text Roullate_Hist_Card_0/Txt_Hist_No 4 25\n"
                             "expect-text Roullate_Hist_Card_1/Txt_Hist_No 17\n"
                             "expect-text MyUser/Win_Plus_Minus_Anim/TxtPlusMinus +20 10\n"
                             "wait 4\n"
                             "dump " +
                                 tmp +
                                 "/table.json\n"
                                 "click Exit_Game\n"
                                 "click BTN_YES\n"
                                 "wait-scene Dashboard 20\n"
                                 "wait 0.5\n"
                                 "dump " +
                                 tmp + "/lobby.json\n";
    ASSERT_EQ(Run(server, 150), 0) << Output();

    std::string myId;
    double net = 0, lastWallet = -1;
    int rounds = 0, bets = 0, spins = 0;
    for (const Json& e : Received(ReadAll(log))) {
        const std::string en = e.value("en", "");
        const Json& d = e.contains("data") ? e["data"] : Json();
        if (en == "AppLunchDetails") myId = jv::StrOr(d, "_id");
        if (en == "ROULETTE_PLACE_BET" && !jv::BoolOr(e, "err")) ++bets;
        if (en == "ROULETTE_START_SPIN") ++spins;
        if (en == "ROULETTE_WINNERS_INFO" && d.contains("users_bets") && d["users_bets"].contains(myId)) {
            net += jv::MoneyOr(d["users_bets"], myId);
            ++rounds;
        }
        if (en == "UPDATED_WALLET") lastWallet = jv::MoneyOr(d, "total_wallet", -1);
    }
    ASSERT_FALSE(myId.empty());
    EXPECT_EQ(bets, 3);
    EXPECT_GE(spins, 2);
    EXPECT_EQ(rounds, 2) << "one settlement a round with our bets in it";
    EXPECT_DOUBLE_EQ(net, 3450 + 20);
    ASSERT_GE(lastWallet, 0);
    EXPECT_DOUBLE_EQ(lastWallet, 10000 + net);  // the server's books
    // What the player is shown, at the table and back in the lobby.
    Json table = Json::parse(ReadAll(tmp + "/table.json"), nullptr, false);
    Json lobby = Json::parse(ReadAll(tmp + "/lobby.json"), nullptr, false);
    const Json* chips = FindNode(table["scene"], "TxtUserChips");
    const Json* header = FindNode(lobby["scene"], "Txt_Dash_Chips");
    ASSERT_TRUE(chips && header);
    EXPECT_EQ(chips->value("text", ""), jv::FormatN2(10000 + net));
    EXPECT_EQ(header->value("text", ""), jv::FormatN2(10000 + net));
}

TEST_F(RouletteTable, APlayerThrownOutMidSpinComesBackIntoTheRunningRound) {
    tv::nettest::DevServer server({"--admin", "--seed", "11"});  // full-length rounds: time to come back
    ASSERT_TRUE(server.Start());
    std::ofstream(script) << kEnterTable
                          << "expect-text Txt_Timer_Status \"Start Betting\" 40\n"
                             "click Coin_100\n"
                             "click 0_b\n"
                             "click Coin_500\n"
                             "click even\n"
                             "expect-text Txt_Timer_Status \"Free Time\" 30\n"
                             // Thrown out, reconnected, logged in again and taken back to the
                             // table: the lobby shows for a frame only, so the log tells.
                             "wait 5\n"
                             "wait-scene Roulette 30\n"
                             "wait-for Coin_10 20\n"
                             // Past the round's result and payout: the next round opens.
                             "expect-text Txt_Timer_Status \"Start Betting\" 40\n"
                             "wait 1\n"
                             "screenshot " +
                                 tmp + "/back.png\n";
    // The server drops the player a second into the spin.
    KickWhenLogged kicker(server, log, "\"en\":\"ROULETTE_START_SPIN\"", std::chrono::milliseconds(1000));
    int rc = Run(server, 150);
    ASSERT_TRUE(kicker.Stop());
    ASSERT_EQ(rc, 0) << Output();
    const std::string text = ReadAll(log);
    EXPECT_EQ(CountOf(text, "SEND : </color> : {\"en\":\"ROULETTE_GAME_INFO\""), 2u)
        << "joined the table again after the second login";
    int logins = 0;
    bool rejoin = false;
    std::string spinGame, backGame, myId;
    double net = 0;
    bool paid = false;
    for (const Json& e : Received(text)) {
        const std::string en = e.value("en", "");
        const Json& d = e.contains("data") ? e["data"] : Json();
        if (en == "AppLunchDetails") {
            ++logins;
            myId = jv::StrOr(d, "_id");
            if (logins == 2) rejoin = jv::BoolOr(d, "rejoin") && jv::StrOr(d, "game_type") == "roulette";
        }
        if (en == "ROULETTE_START_SPIN" && spinGame.empty()) spinGame = jv::StrOr(d, "game_id");
        if (en == "ROULETTE_GAME_INFO" && logins == 2) backGame = jv::StrOr(d, "game_id");
        if (en == "ROULETTE_WINNERS_INFO" && jv::StrOr(d, "game_id") == spinGame && d.contains("users_bets") &&
            d["users_bets"].contains(myId)) {
            paid = true;
            net = jv::MoneyOr(d["users_bets"], myId);
        }
    }
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(rejoin);
    EXPECT_EQ(backGame, spinGame) << "back in the round that was spinning";
    EXPECT_TRUE(paid) << "the round's payout reached the player who came back";
    EXPECT_NE(net, 0);
    EXPECT_GT(ReadAll(tmp + "/back.png").size(), 100u * 1024u);
}

}  // namespace
