// A server that goes away and comes back: the client reconnects on its own
// and the automatic login brings the player back to the lobby.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"

namespace {

using namespace tv::itest;

struct Relogin : ClientTest {};

TEST_F(Relogin, AServerRestartLogsThePlayerInAgainByItself) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    std::ofstream(script) << kGuestToLobby
                          << "wait 12\n"  // the server restarts meanwhile
                             "wait-scene Dashboard 20\n"
                             "expect-text Txt_Dash_Chips 10,000.00\n";
    const std::string login = "\"en\":\"AppLunchDetails\"";
    std::atomic<bool> stop{false}, restarted{false};
    std::thread restarter([&] {
        while (!stop) {
            if (CountOf(ReadAll(log), login) >= 1) {
                int port = server.port();
                server.Kill(SIGKILL);
                std::this_thread::sleep_for(std::chrono::seconds(2));
                restarted = server.Start(port);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    int rc = Run(server, 90);
    stop = true;
    restarter.join();
    const std::string text = ReadAll(log);
    ASSERT_TRUE(restarted);
    EXPECT_EQ(rc, 0) << ReadAll(tmp + "/stderr.txt");
    EXPECT_GE(CountOf(text, "____________SocketClose__________"), 1u);
    EXPECT_EQ(CountOf(text, "SEND : </color> : {\"en\":\"PLAY_AS_GUEST\""), 2u);  // the button, then by itself
    EXPECT_EQ(CountOf(text, login), 2u);
}

bool WaitForFile(const std::string& path, const std::atomic<bool>& stop, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stop && std::chrono::steady_clock::now() < until) {
        if (std::ifstream(path).good()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The server dies with a stake on the table. The player sees the strip while
// it is gone; when it is back, the round has been refunded and the player,
// logged in again and in the lobby, is told so.
TEST_F(Relogin, AStakeCutOffByAServerCrashIsRefundedAndThePlayerIsTold) {
    tv::nettest::DevServer server({"--fast", "--seed", "7"});
    ASSERT_TRUE(server.Start());
    // The round stays in its betting time until the server dies: its cards
    // are never drawn, so its stakes are given back at the next start.
    ASSERT_EQ(server.Admin("/admin/dragon_tiger/hold", {{"phase", "betting"}}), 200);
    const std::string shots = FreshScreenshots({"reconnecting_strip.png", "relogin_refund_toast.png"});
    // The script drops marker files where the server is to die and to come back.
    std::ofstream(script) << kGuestToLobby << EnterGame("Tile_DragonTiger", "DragonTiger", true)
                          << "expect-text TXT_Timer_Counter \"Start Betting : 3s\"\n"
                             "click Coin_50\n"
                             "click USER_SEND_BET_tie\n"
                             "expect-text Txt_MyUser_Chips 9,950.00\n"
                             "dump " +
                                 tmp +
                                 "/bet.json\n"
                                 "expect-open ReconnectStrip 10\n"
                                 "expect-contains ReconnectStrip/TxtReconnecting Reconnecting\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 shots +
                                 "/reconnecting_strip.png\n"
                                 "dump " +
                                 tmp +
                                 "/strip.json\n"
                                 "wait-scene Dashboard 40\n"
                                 "expect-closed ReconnectStrip\n"
                                 "expect-contains CommenMSG/txtMsg \"your stake of 50.00 was refunded\"\n"
                                 "expect-contains CommenMSG/txtMsg \"you left Dragon Tiger\"\n"
                                 "wait 0.6\n"
                                 "screenshot " +
                                 shots +
                                 "/relogin_refund_toast.png\n"
                                 "expect-text Txt_Dash_Chips 10,000.00\n";
    std::atomic<bool> stop{false}, killed{false}, restarted{false};
    std::thread crasher([&] {
        if (!WaitForFile(tmp + "/bet.json", stop, 80)) return;
        int port = server.port();
        server.Kill(SIGKILL);
        killed = true;
        if (!WaitForFile(tmp + "/strip.json", stop, 30)) return;
        restarted = server.Start(port);
    });
    int rc = Run(server, 120);
    stop = true;
    crasher.join();
    const std::string text = ReadAll(log);
    EXPECT_TRUE(killed);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(rc, 0) << Output(8000);
    EXPECT_NE(text.find("\"recovered\""), std::string::npos);
    for (const char* n : {"reconnecting_strip.png", "relogin_refund_toast.png"})
        EXPECT_GT(ReadAll(shots + "/" + n).size(), 100u * 1024u) << n;
}

}  // namespace
