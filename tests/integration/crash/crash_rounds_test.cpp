// The real client at the development server's Crash rounds: a manual bet
// cashed out before the crash and one lost at a crash at 1.00x, then
// automatic betting with a flee target the server cashes out at, round after
// round, until its profit stop ends it; the wallet at the table and back in
// the lobby equals the server's settlements to the cent.
#include <gtest/gtest.h>

#include <fstream>

#include "integration/client_process.h"
#include "platform/json/value.h"

namespace {

using namespace tv::itest;

struct Rounds : tv::itest::ClientTest {};

TEST_F(Rounds, ManualAndAutomaticBetsSettleTheWalletToTheCent) {
    tv::nettest::DevServer server({"--fast", "--seed", "13"});
    ASSERT_TRUE(server.Start());
    // The rounds' crash points: a manual cash-out, a loss, two automatic
    // rounds cashed out at 2x by the server, then rounds without a bet.
    for (double p : {1.8, 1.0, 2.5, 2.5, 1.3, 1.3})
        ASSERT_EQ(server.Admin("/admin/crash/next", Json{{"crash_reward", p}}), 200);
    std::ofstream(script) << tv::itest::kGuestToLobby << tv::itest::EnterGame("Tile_Crash", "Crash")
                          <<  // Round 1: 100 cashed out after about 1.5 s.
        "expect-contains gameStartInText \"02:\" 20\n"
        "click OnPlaceBet_100\n"
        "click GuessButtonClick\n"
        "wait-for CashOutButtonClick 10\n"
        "wait 1.5\n"
        "click CashOutButtonClick\n"
        "expect-contains winningsText \"+\" 5\n"
        // Round 2: 50 lost at 1.00x.
        "expect-contains gameStartInText \"02:\" 30\n"
        "click OnPlaceBet_50\n"
        "click GuessButtonClick\n"
        "expect-text winningsText \"-50.00\" 15\n"
        // Rounds 3 and 4: 100 a round, cashed out at 2x, until 2 % profit.
        "expect-contains gameStartInText \"02:9\" 30\n"
        "click GameMode_true\n"
        "click OnPlaceBet_100\n"
        "click Flee_Increment\n"
        "click Flee_Increment\n"
        "click UpProfitCondition\n"
        "click UpProfitCondition\n"
        "click ClickToStartStopButtonClick\n"
        "expect-text Txt_ClickToStart \"Click To Stop\"\n"
        "expect-text toastText \"Auto mode stopped on your condition\" 90\n"
        "expect-text Txt_ClickToStart \"Click To Start\" 5\n"
        // Round 5 goes by without a bet.
        "expect-contains gameStartInText \"02:\" 30\n"
        "expect-text valueText \"1.30x\" 20\n"
        "wait 2\n"
        "dump " +
            tmp +
            "/table.json\n"
            "click Open_Popup\n"
            "click BTN_YES\n"
            "wait-scene Dashboard 20\n"
            "wait 0.5\n"
            "dump " +
            tmp + "/lobby.json\n";
    ASSERT_EQ(Run(server, 200), 0) << Output();

    const std::string text = ReadAll(log);
    const std::vector<Json> bets = Sent(text, "CRASH_CASH_IN");
    ASSERT_EQ(bets.size(), 4u) << Output();
    const char* modes[] = {"manual", "manual", "auto", "auto"};
    const int amounts[] = {100, 50, 100, 100};
    for (size_t i = 0; i < bets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bets[i]["data"]["mode"], modes[i]);
        EXPECT_EQ(bets[i]["data"]["amount"], amounts[i]);
        EXPECT_EQ(bets[i]["data"]["flee_condition"].get<double>(), i < 2 ? 0 : 2);
        EXPECT_EQ(bets[i]["data"]["profit_on_stop"], i < 2 ? 0 : 2);
    }
    EXPECT_EQ(Sent(text, "CRASH_CASH_OUT").size(), 1u);  // the player's one; the targets are the server's

    double staked = 0, won = 0, lastWallet = -1;
    int wins = 0, accepted = 0, stops = 0;
    for (const Json& e : Received(text)) {
        const std::string en = e.value("en", "");
        const Json& d = e.contains("data") ? e["data"] : Json();
        if (en == "CRASH_CASH_IN" && !jv::BoolOr(e, "err")) {
            ++accepted;
            staked += jv::MoneyOr(d, "total_bet_amount");
        }
        if (en == "CRASH_CASH_OUT" && jv::StrOr(d, "status") == "complete") {
            ++wins;
            won += jv::MoneyOr(d, "total_win_amount");
            if (d.contains("crash_config") && jv::BoolOr(d["crash_config"], "auto_remove")) ++stops;
        }
        if (en == "UPDATED_WALLET") lastWallet = jv::MoneyOr(d, "total_wallet", -1);
    }
    EXPECT_EQ(accepted, 4);
    EXPECT_EQ(wins, 3);   // the manual cash-out and the two targets
    EXPECT_EQ(stops, 1);  // the second target reached the profit stop
    EXPECT_DOUBLE_EQ(staked, 350);
    const double expected = 10000 - staked + won;
    EXPECT_NEAR(lastWallet, expected, 1e-6);
    Json table = Json::parse(ReadAll(tmp + "/table.json"), nullptr, false);
    Json lobby = Json::parse(ReadAll(tmp + "/lobby.json"), nullptr, false);
    const Json* coins = FindNode(table["scene"], "coins_user");
    const Json* header = FindNode(lobby["scene"], "Txt_Dash_Chips");
    ASSERT_TRUE(coins && header);
    EXPECT_EQ(coins->value("text", ""), jv::FormatN2(expected));
    EXPECT_EQ(header->value("text", ""), jv::FormatN2(expected));
}

}  // namespace
