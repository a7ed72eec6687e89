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

#include "integration/net/net_dev_server.h"

namespace fs = std::filesystem;

namespace {

int RunClient(const std::vector<std::string>& args, const std::string& cacheDir, double timeoutSeconds,
              const std::string& stderrPath) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);  // a fresh package cache: the table is downloaded
        FILE* err = std::freopen(stderrPath.c_str(), "w", stderr);
        (void)err;
        std::vector<char*> argv;
        for (auto& a : const_cast<std::vector<std::string>&>(args)) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DTClient, GuestPlaysARoundAtTheDevTableAndLeaves) {
    tv::nettest::DevServer server({"--fast"});
    ASSERT_TRUE(server.Start());
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-dt-");
    const std::string shots = std::string(TAVORIN_BINARY_DIR) + "/screenshots";
    fs::create_directories(shots);
    const char* names[] = {"dt_live_betting.png", "dt_live_reveal.png", "dt_live_payout.png"};
    for (const char* n : names) fs::remove(shots + "/" + n);

    const std::string script = tmp + "/dt.txt";
    std::ofstream(script) << "wait-scene Login 20\n"
                             "click BTN_GUEST_LOGIN\n"
                             "wait-scene Dashboard 20\n"
                             "click Tile_DragonTiger/DownloadScene\n"
                             "wait-for Tile_DragonTiger/LoadScene 30\n"
                             "click Tile_DragonTiger/LoadScene\n"
                             "wait-scene DragonTiger 20\n"
                             "expect-text Txt_MyUser_Chips 10,000.00\n"
                             // Wait for a fresh betting phase, then bet 50 on dragon and on tie.
                             "expect-text TXT_Timer_Counter \"Free Time\"\n"
                             "expect-text TXT_Timer_Counter \"Start Betting : 3s\"\n"
                             "click Coin_50\n"
                             "click USER_SEND_BET_dragon\n"
                             "click USER_SEND_BET_tie\n"
                             "expect-text Txt_MyUser_Chips 9,900.00\n"
                             "wait 0.8\n"
                             "screenshot " + shots + "/dt_live_betting.png\n"
                             "expect-text TXT_Timer_Counter \"Free Time\"\n"
                             "wait 1.6\n"
                             "screenshot " + shots + "/dt_live_reveal.png\n"
                             "wait 1.9\n"
                             "screenshot " + shots + "/dt_live_payout.png\n"
                             "click Exit_Game\n"
                             "expect-open DT_Exit_Popup\n"
                             "click BTN_YES\n"
                             "wait-scene Dashboard 20\n";

    const std::string prefs = tmp + "/prefs.json";
    const std::string log = tmp + "/client.log";
    const std::string err = tmp + "/stderr.txt";
    int rc = RunClient({std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--headless", "--server",
                        "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--script", script, "--prefs",
                        prefs, "--log", log, "--assets", std::string(TAVORIN_BINARY_DIR) + "/assets"},
                       tmp + "/cache", 120, err);
    const std::string clientLog = ReadAll(log);
    EXPECT_EQ(rc, 0) << ReadAll(err) << clientLog.substr(clientLog.size() > 6000 ? clientLog.size() - 6000 : 0);
    for (const char* n : names) {
        const std::string png = ReadAll(shots + "/" + n);
        EXPECT_GT(png.size(), 100u * 1024u) << n;
    }
    // Every table event found its handler, and none of them failed.
    EXPECT_EQ(clientLog.find("DT_Manager is not loaded"), std::string::npos);
    EXPECT_EQ(clientLog.find("handler failed"), std::string::npos);
    EXPECT_EQ(clientLog.find("no card artwork"), std::string::npos);
    EXPECT_NE(clientLog.find("\"en\":\"DRAGON_TIGER_CLOSE_GAME\""), std::string::npos);
    tv::nettest::RemoveTree(tmp);
}

}  // namespace
