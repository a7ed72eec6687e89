// The real client at the development server's Dragon Tiger table: three
// rounds with a bet on each area, the wallet following the server's
// settlement to the cent, and a player thrown out mid-round who comes back
// into the running round after logging in again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"
#include "platform/json/value.h"

namespace {

using tv::itest::ReadAll;
using tv::itest::RunClient;

// Every answer the client logged, in order.
std::vector<Json> Received(const std::string& log) {
    static const std::string head = "<Color=green><b>_____RECEIVE___</b></Color>";
    static const std::string tail = "<Color=red><b>____TIME_____</b></Color>";
    std::vector<Json> out;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        size_t b = at + head.size(), e = log.find(tail, b);
        if (e == std::string::npos) break;
        Json j = Json::parse(log.substr(b, e - b), nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

const Json* Find(const Json& tree, const std::string& name) {
    if (tree.value("name", "") == name) return &tree;
    if (auto it = tree.find("children"); it != tree.end())
        for (auto& c : *it)
            if (auto* r = Find(c, name)) return r;
    return nullptr;
}

struct Table : ::testing::Test {
    void SetUp() override {
        tmp = tv::nettest::MakeTempDir("tavorin-dt-rounds-");
        script = tmp + "/script.txt";
        log = tmp + "/client.log";
    }
    void TearDown() override { tv::nettest::RemoveTree(tmp); }
    int Run(const tv::nettest::DevServer& server, double timeout) {
        return RunClient({std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--headless", "--server",
                          "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--script", script, "--prefs",
                          tmp + "/prefs.json", "--log", log, "--cache", tmp + "/cache", "--assets",
                          std::string(TAVORIN_BINARY_DIR) + "/assets"},
                         timeout, tmp + "/stderr.txt");
    }
    std::string Tail() const {
        std::string l = ReadAll(log);
        return ReadAll(tmp + "/stderr.txt") + l.substr(l.size() > 5000 ? l.size() - 5000 : 0);
    }
    std::string tmp, script, log;
};

// The download's "Success" message stands over the middle of the screen for
// three seconds, over the table too: it is closed first, as a player would.
const char* kEnterTable =
    "wait-scene Login 20\n"
    "click BTN_GUEST_LOGIN\n"
    "wait-scene Dashboard 20\n"
    "click Tile_DragonTiger/DownloadScene\n"
    "wait-for Tile_DragonTiger/LoadScene 30\n"
    "click CommenMSG/BTN_OK\n"
    "expect-closed CommenMSG\n"
    "click Tile_DragonTiger/LoadScene\n"
    "wait-scene DragonTiger 20\n";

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
    ASSERT_EQ(Run(server, 150), 0) << Tail();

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
    const Json* chips = Find(table["scene"], "Txt_MyUser_Chips");
    const Json* header = Find(lobby["scene"], "Txt_Dash_Chips");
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
    std::atomic<bool> stop{false}, kicked{false};
    std::thread kicker([&] {
        while (!stop && !kicked) {
            if (ReadAll(log).find("\"en\":\"DRAGON_TIGER_PLACE_BET\"") != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                kicked = server.Admin("/admin/kick", Json{{"id", "100001"}}) == 200;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    int rc = Run(server, 150);
    stop = true;
    kicker.join();
    ASSERT_TRUE(kicked);
    ASSERT_EQ(rc, 0) << Tail();
    bool rejoin = false;
    int logins = 0;
    const std::string text = ReadAll(log);
    size_t joins = 0;
    for (size_t at = text.find("SEND : </color> : {\"en\":\"DRAGON_TIGER_GAME_INFO\""); at != std::string::npos;
         at = text.find("SEND : </color> : {\"en\":\"DRAGON_TIGER_GAME_INFO\"", at + 1))
        ++joins;
    EXPECT_EQ(joins, 2u) << "joined the table again after the second login";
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
