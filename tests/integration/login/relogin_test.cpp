// A server that goes away and comes back: the client reconnects on its own
// and the automatic login brings the player back to the lobby.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Relogin, AServerRestartLogsThePlayerInAgainByItself) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-relogin-");
    const std::string script = tmp + "/script.txt", log = tmp + "/client.log";
    std::ofstream(script) << "wait-scene Login 20\n"
                             "click BTN_GUEST_LOGIN\n"
                             "wait-scene Dashboard 20\n"
                             "wait 12\n"  // the server restarts meanwhile
                             "wait-scene Dashboard 20\n"
                             "expect-text Txt_Dash_Chips 10,000.00\n";
    const std::string login = "\"en\":\"AppLunchDetails\"";
    std::atomic<bool> stop{false}, restarted{false};
    std::thread restarter([&] {
        while (!stop) {
            if (Count(tv::itest::ReadAll(log), login) >= 1) {
                int port = server.port();
                server.Kill(SIGKILL);
                std::this_thread::sleep_for(std::chrono::seconds(2));
                restarted = server.Start(port);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    int rc = tv::itest::RunClient({std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--headless", "--server",
                                   "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--script", script,
                                   "--prefs", tmp + "/prefs.json", "--log", log, "--cache", tmp + "/cache"},
                                  90, tmp + "/stderr.txt");
    stop = true;
    restarter.join();
    const std::string text = tv::itest::ReadAll(log);
    ASSERT_TRUE(restarted);
    EXPECT_EQ(rc, 0) << tv::itest::ReadAll(tmp + "/stderr.txt");
    EXPECT_GE(Count(text, "____________SocketClose__________"), 1u);
    EXPECT_EQ(Count(text, "SEND : </color> : {\"en\":\"PLAY_AS_GUEST\""), 2u);  // the button, then by itself
    EXPECT_EQ(Count(text, login), 2u);
    tv::nettest::RemoveTree(tmp);
}

}  // namespace
