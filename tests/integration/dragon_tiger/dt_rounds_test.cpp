// The real client at the development server's Dragon Tiger table: three
// rounds with a bet on each area, the wallet following the server's
// settlement to the cent, and a player thrown out mid-round who comes back
// into the running round after logging in again.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "integration/client_process.h"
#include "platform/json/value.h"

namespace {

using namespace tv::itest;

struct Table : ClientTest {};

const std::string kEnterTable = std::string(kGuestToLobby) + EnterGame("Tile_DragonTiger", "DragonTiger", true);

TEST_F(Table, ThreeRoundsOnEveryAreaSettleTheWalletToTheCent) {
    tv::nettest::DevServer server({"--fast", "--seed", "7"});
    ASSERT_TRUE(server.Start());
    // Each betting phase waits for the player's bet, however slowly a busy
    // machine brings the tap; the cards are the server's, drawn as told: a
    // tie (half the dragon stake back), a tie again (the tie pays 8:1), then
    // tiger.
    ASSERT_EQ(server.Admin("/admin/dragon_tiger/hold", {{"phase", "betting"}, {"until", "stakes"}}), 200);
    for (auto [first, second] : {std::pair{"heart-7", "spade-7"}, {"club-9", "diamond-9"}, {"club-3", "spade-12"}})
        ASSERT_EQ(server.Admin("/admin/dragon_tiger/deal", {{"first_card", first}, {"second_card", second}}), 200);
    // The wallet after each stake and after the last payout.
    std::ofstream(script) << kEnterTable
                          << "expect-text TXT_Timer_Counter \"Start Betting : 3s\" 20\n"
                             "click Coin_50\n"
                             "click USER_SEND_BET_dragon\n"
                             "expect-text Txt_MyUser_Chips 9,950.00\n"
                             "expect-text TXT_Timer_Counter \"Free Time\"\n"
                             "expect-text TXT_Timer_Counter \"Start Betting : 3s\" 20\n"
                             "click Coin_100\n"
                             "click USER_SEND_BET_tie\n"
                             "expect-text Txt_MyUser_Chips 9,875.00\n"
                             "expect-text TXT_Timer_Counter \"Free Time\"\n"
                             "expect-text TXT_Timer_Counter \"Start Betting : 3s\" 20\n"
                             "click Coin_10\n"
                             "click USER_SEND_BET_tiger\n"
                             "expect-text Txt_MyUser_Chips 10,765.00\n"
                             "expect-text TXT_Timer_Counter \"Free Time\"\n"
                             "expect-text Txt_MyUser_Chips 10,785.00 20\n"
                             "dump " +
                                 tmp +
                                 "/table.json\n"
                                 "click Exit_Game\n"
                                 "click BTN_YES\n"
                                 "wait-scene Dashboard 20\n"
                                 "expect-text Txt_Dash_Chips 10,785.00\n"
                                 "dump " +
                                 tmp + "/lobby.json\n";
    ASSERT_EQ(Run(server, 150), 0) << Output();

    std::string myId;
    double net = 0, lastWallet = -1;
    int rounds = 0, bets = 0;
    for (const Json& e : Received(ReadAll(log))) {
        const std::string en = e.value("en", "");
        const Json& d = e.contains("data") ? e["data"] : Json();
        if (en == "AppLunchDetails") myId = jv::StrOr(d, "_id");
        if (en == "DRAGON_TIGER_PLACE_BET" && !jv::BoolOr(e, "err")) ++bets;
        if (en == "DRAGON_TIGER_WINNERS_INFO" && d.contains("users_bets") && d["users_bets"].contains(myId)) {
            net += jv::MoneyOr(d["users_bets"], myId);
            ++rounds;
        }
        if (en == "UPDATED_WALLET") lastWallet = jv::MoneyOr(d, "total_wallet", -1);
    }
    ASSERT_FALSE(myId.empty());
    EXPECT_EQ(bets, 3);
    EXPECT_EQ(rounds, 3) << "one settlement a round with our bet in it";
    ASSERT_GE(lastWallet, 0);
    EXPECT_DOUBLE_EQ(net, -25 + 800 + 10);
    EXPECT_DOUBLE_EQ(lastWallet, 10000 + net);  // the server's books
    // What the player is shown, at the table and back in the lobby.
    Json table = Json::parse(ReadAll(tmp + "/table.json"), nullptr, false);
    Json lobby = Json::parse(ReadAll(tmp + "/lobby.json"), nullptr, false);
    const Json* chips = FindNode(table["scene"], "Txt_MyUser_Chips");
    const Json* header = FindNode(lobby["scene"], "Txt_Dash_Chips");
    ASSERT_TRUE(chips && header);
    EXPECT_EQ(chips->value("text", ""), jv::FormatN2(10000 + net));
    EXPECT_EQ(header->value("text", ""), jv::FormatN2(10000 + net));
}

TEST_F(Table, APlayerThrownOutMidRoundComesBackIntoTheRunningRound) {
    tv::nettest::DevServer server({"--seed", "11"});  // full-length rounds: time to come back
    ASSERT_TRUE(server.Start());
    std::ofstream(script) << kEnterTable
                          << "expect-text TXT_Timer_Counter \"Start Betting : 15s\" 40\n"
                             "click Coin_100\n"
                             "click USER_SEND_BET_dragon\n"
                             // Thrown out, reconnected, logged in again and taken back to the
                             // table: the lobby shows for a frame only, so the log tells.
                             "wait 8\n"
                             "wait-scene DragonTiger 30\n"
                             "wait-for Coin_10 20\n"
                             "wait 1\n"
                             "screenshot " +
                                 tmp + "/back.png\n";
    // The server drops the player right after the bet goes out.
    KickWhenLogged kicker(server, log, "\"en\":\"DRAGON_TIGER_PLACE_BET\"", std::chrono::milliseconds(300));
    int rc = Run(server, 150);
    ASSERT_TRUE(kicker.Stop());
    ASSERT_EQ(rc, 0) << Output();
    bool rejoin = false;
    int logins = 0;
    const std::string text = ReadAll(log);
    EXPECT_EQ(CountOf(text, "SEND : </color> : {\"en\":\"DRAGON_TIGER_GAME_INFO\""), 2u)
        << "joined the table again after the second login";
    for (const Json& e : Received(text))
        if (e.value("en", "") == "AppLunchDetails") {
            ++logins;
            if (logins == 2)
                rejoin = jv::BoolOr(e["data"], "rejoin") && jv::StrOr(e["data"], "game_type") == "dragon_tiger";
        }
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(rejoin);
    int staked = 0;
    for (const Json& e : Received(text))
        staked += e.value("en", "") == "DRAGON_TIGER_PLACE_BET" && !jv::BoolOr(e, "err");
    EXPECT_EQ(staked, 1) << "thrown out with a stake on the table";
    EXPECT_GT(ReadAll(tmp + "/back.png").size(), 100u * 1024u);
}

}  // namespace
