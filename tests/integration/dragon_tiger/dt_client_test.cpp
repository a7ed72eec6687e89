// The real client against the development server's Dragon Tiger table,
// headless, driven by an automation script the way a player's taps go: a
// guest fetches the table, sits down, bets on two areas, watches a round to
// its payout and leaves. Screenshots are kept under the build folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

struct DTClient : ClientTest {};

TEST_F(DTClient, GuestPlaysARoundAtTheDevTableAndLeaves) {
    tv::nettest::DevServer server({"--fast"});
    ASSERT_TRUE(server.Start());
    // Betting waits for the player's bets, however slowly a busy machine
    // brings the taps.
    ASSERT_EQ(server.Admin("/admin/dragon_tiger/hold", {{"phase", "betting"}, {"until", "stakes"}}), 200);
    const char* names[] = {"dt_live_betting.png", "dt_live_reveal.png", "dt_live_payout.png"};
    const std::string shots = FreshScreenshots({std::begin(names), std::end(names)});

    std::ofstream(script) << kGuestToLobby << EnterGame("Tile_DragonTiger", "DragonTiger", true)
                          << "expect-text Txt_MyUser_Chips 10,000.00\n"
                             // The first betting phase: 50 on dragon and on tie.
                             "expect-text TXT_Timer_Counter \"Start Betting : 3s\"\n"
                             "click Coin_50\n"
                             "click USER_SEND_BET_dragon\n"
                             "click USER_SEND_BET_tie\n"
                             "expect-text Txt_MyUser_Chips 9,900.00\n"
                             "wait 0.8\n"
                             "screenshot " +
                                 shots +
                                 "/dt_live_betting.png\n"
                                 "expect-text TXT_Timer_Counter \"Free Time\"\n"
                                 "wait 1.6\n"
                                 "screenshot " +
                                 shots +
                                 "/dt_live_reveal.png\n"
                                 "wait 1.9\n"
                                 "screenshot " +
                                 shots +
                                 "/dt_live_payout.png\n"
                                 "click Exit_Game\n"
                                 "expect-open DT_Exit_Popup\n"
                                 "click BTN_YES\n"
                                 "wait-scene Dashboard 20\n";

    const std::string err = tmp + "/stderr.txt";
    int rc = RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--log", log}), 120, err,
                       {{"XDG_CACHE_HOME", tmp + "/cache"}});  // a fresh package cache: the table is downloaded
    const std::string clientLog = ReadAll(log);
    EXPECT_EQ(rc, 0) << ReadAll(err) << Tail(clientLog, 6000);
    for (const char* n : names) {
        const std::string png = ReadAll(shots + "/" + n);
        EXPECT_GT(png.size(), 100u * 1024u) << n;
    }
    // Every table event found its handler, and none of them failed.
    EXPECT_EQ(clientLog.find("DT_Manager is not loaded"), std::string::npos);
    EXPECT_EQ(clientLog.find("handler failed"), std::string::npos);
    EXPECT_EQ(clientLog.find("no card artwork"), std::string::npos);
    EXPECT_NE(clientLog.find("\"en\":\"DRAGON_TIGER_CLOSE_GAME\""), std::string::npos);
}

}  // namespace
