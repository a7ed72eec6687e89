// The real window: the client under an X server (Xvfb) with SDL's OpenGL
// renderer on Mesa, driven by real X pointer input (xdotool) the way a
// player's mouse goes: a guest logs in, fetches and opens Dragon Tiger, bets,
// opens the leave dialog, and after the window is resized to another shape
// the taps still land where they are aimed.
//
// The client's script says where it is by dumping its node tree (with each
// shown node's place on the 1280x720 design); the test turns that place into
// window pixels through the letterbox and clicks there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using tv::itest::ReadAll;

// Xvfb on a display it picks itself (-displayfd), stopped with the object.
class XServer {
public:
    // Forks Xvfb and blocks until it writes its display number and a newline into the pipe, so a
    // true result means the server has picked a display. A failed exec ends the child without
    // writing, the read meets end of file, and the empty number gives false.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            close(fds[0]);
            // The exec arguments name descriptor 3, so the pipe's write end has to sit there; a
            // descriptor made by dup2 stays open across exec.
            dup2(fds[1], 3);
            if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            // _exit, not exit: the forked child must not run the test process's exit handlers or
            // flush its copied stdio buffers.
            _exit(127);
        }
        // The parent has to drop its own write end, or the read below would never see end of file
        // when the child dies early.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~XServer() {
        if (pid_ > 0) {
            // SIGTERM, then a wait, so the server has gone and leaves no zombie behind. This also
            // reaps a child whose exec failed, since pid_ is set by then.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// xdotool's answer (its arguments are numbers and fixed words).
std::string XDo(const std::string& display, const std::string& args) {
    // The string goes through a shell, so arguments with special characters need their own quotes.
    // Error output is dropped, and a failed command shows up only as an empty or short answer.
    const std::string cmd = "DISPLAY=" + display + " xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

struct Size {
    int w = 0, h = 0;
};

// Picks the numbers out of lines such as WIDTH=1280; atoi stops at the line's end. A key that is
// not found leaves its side at 0, which Click takes as a failure.
Size WindowSize(const std::string& display, const std::string& window) {
    Size s;
    const std::string shell = XDo(display, "getwindowgeometry --shell " + window);
    for (const char* key : {"WIDTH=", "HEIGHT="}) {
        const size_t at = shell.find(key);
        if (at == std::string::npos) continue;
        (std::string(key) == "WIDTH=" ? s.w : s.h) = std::atoi(shell.c_str() + at + std::strlen(key));
    }
    return s;
}

// The centre of the shown node `name` (or "Parent/Child") in a dump, on the design.
std::optional<std::pair<float, float>> Centre(const Json& n, const std::string& name) {
    const std::string path = n.value("path", "");
    // A plain name must equal the node's own name. A name with a slash must be the tail of the
    // path, starting right after a slash: "Tile_DragonTiger/LoadScene" fits
    // ".../Tile_DragonTiger/LoadScene" but not ".../MyTile_DragonTiger/LoadScene". The size test
    // comes first because it keeps both subtractions from wrapping below zero.
    const bool named = name.find('/') == std::string::npos
                           ? n.value("name", "") == name
                           : path.size() >= name.size() + 1 &&
                                 path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                                 path[path.size() - name.size() - 1] == '/';
    if (named && n.contains("rect")) {
        const Json& r = n["rect"];
        // The rect holds two opposite corners, not a corner and a size: [100, 200, 300, 260] gives
        // the centre (200, 230).
        return std::make_pair((r[0].get<float>() + r[2].get<float>()) / 2, (r[1].get<float>() + r[3].get<float>()) / 2);
    }
    // Depth first, and the first match wins. A node with the right name but no rect does not end
    // the search; its children and later siblings are still tried.
    if (n.contains("children"))
        for (const Json& c : n["children"])
            if (auto found = Centre(c, name)) return found;
    return std::nullopt;
}

class Driver {
public:
    Driver(std::string display, std::string dir, const std::atomic<bool>& done)
        : display_(std::move(display)), dir_(std::move(dir)), done_(done) {}

    // Waits for the client's dump number `step`.
    std::optional<Json> Dump(int step) {
        const std::string path = dir_ + "/" + std::to_string(step) + ".json";
        // 1200 rounds of 50 ms give the client about a minute for each step, and done_ ends the
        // wait early once the client has exited.
        for (int i = 0; i < 1200 && !done_; ++i) {
            if (fs::exists(path)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written whole
                Json j = Json::parse(ReadAll(path), nullptr, false);
                // Parsing is told not to throw, so a file that is still incomplete comes back
                // discarded and is read again on a later round.
                if (!j.is_discarded()) return j;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    std::string Window() {
        if (window_.empty()) {
            // --sync makes xdotool wait until a window with this title exists. The first id is
            // kept for later calls; an empty answer is not, so the next call searches again.
            window_ = XDo(display_, "search --sync --name '^Tavorin$'");
            window_ = window_.substr(0, window_.find('\n'));
        }
        return window_;
    }
    // A real click on the node, through the letterbox of the window's size now.
    bool Click(const Json& dump, const std::string& name) {
        auto c = Centre(dump["scene"], name);
        // A dump has two trees; the scene is searched first, so its node wins if both hold the
        // name.
        if (!c) c = Centre(dump["persistent"], name);
        if (!c) return false;
        const Size s = WindowSize(display_, Window());
        if (s.w <= 0 || s.h <= 0) return false;
        // The smaller ratio makes the whole design fit, and the space left over is split into two
        // equal bars. In a 1000x820 window k is min(0.78125, 1.139) = 0.78125, the picture is
        // 1000x563, bx is 0 and by is 257 / 2 = 128. The design's centre (640, 360) is then
        // clicked at (500, 409).
        const double k = std::min(s.w / 1280.0, s.h / 720.0);
        const int bx = (s.w - static_cast<int>(std::lround(1280 * k))) / 2;
        const int by = (s.h - static_cast<int>(std::lround(720 * k))) / 2;
        const int x = bx + static_cast<int>(std::lround(c->first * k));
        const int y = by + static_cast<int>(std::lround(c->second * k));
        XDo(display_, "mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y));
        // The click carries no position of its own and lands where the pointer is, so the move
        // goes first and gets a moment to reach the client.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        XDo(display_, "click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        clicks.push_back(name + " at " + std::to_string(x) + "," + std::to_string(y) + " in " + std::to_string(s.w) +
                         "x" + std::to_string(s.h));
        return true;
    }
    void Resize(int w, int h) {
        XDo(display_, "windowsize " + Window() + " " + std::to_string(w) + " " + std::to_string(h));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    // One line for each click sent, printed if the client's exit code is wrong.
    std::vector<std::string> clicks;
    const std::string& display() const { return display_; }

private:
    std::string display_, dir_, window_;
    // Held by reference, so the flag must outlive the driver.
    const std::atomic<bool>& done_;
};

TEST(RealWindow, AGuestBetsAtDragonTigerAndLeavesWithRealClicksBeforeAndAfterAResize) {
    // Checked up front because XDo hides errors: without the tool, every later answer would just
    // be empty.
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "no xdotool (scripts/setup installs it)";
    XServer x;
    ASSERT_TRUE(x.Start()) << "Xvfb did not start (scripts/setup installs it)";
    tv::nettest::DevServer server({"--fast"});
    ASSERT_TRUE(server.Start());
    // Betting waits for the player's bet, however slowly a busy machine
    // brings the clicks.
    ASSERT_EQ(server.Admin("/admin/dragon_tiger/hold", {{"phase", "betting"}, {"until", "stakes"}}), 200);
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-window-");
    const std::string shots = tv::itest::FreshScreenshots({"window_bet.png", "window_resized_leave.png"});
    // The numbers in the script's dump lines, the file names Dump builds and the steps table below
    // must agree.
    const std::string d = tmp + "/dumps";
    fs::create_directories(d);

    // Each "dump" hands the test a step: it clicks, the script waits for what
    // the click must bring.
    std::ofstream(tmp + "/script.txt") << "wait-scene Login 30\n"
                                          "wait-for BTN_GUEST_LOGIN\nwait 0.6\n"
                                          "dump " +
                                              d +
                                              "/1.json\n"
                                              "wait-scene Dashboard 30\n"
                                              "wait-for Tile_DragonTiger/DownloadScene 20\nwait 0.6\n"
                                              "dump " +
                                              d +
                                              "/2.json\n"
                                              "wait-for Tile_DragonTiger/LoadScene 40\n"
                                              // The download's message would stand over the table's areas.
                                              "expect-closed CommenMSG 10\nwait 0.3\n"
                                              "dump " +
                                              d +
                                              "/3.json\n"
                                              "wait-scene DragonTiger 30\n"
                                              "expect-text TXT_Timer_Counter \"Start Betting : 3s\" 30\n"
                                              "dump " +
                                              d +
                                              "/4.json\n"
                                              "expect-text Txt_MyUser_Chips 9,950.00 10\n"
                                              "screenshot " +
                                              shots +
                                              "/window_bet.png\n"
                                              "expect-text TXT_Timer_Counter \"Free Time\" 20\n"
                                              "wait 4\n"
                                              "dump " +
                                              d +
                                              "/5.json\n"
                                              "expect-open DT_Exit_Popup 10\nwait 0.6\n"
                                              "dump " +
                                              d +
                                              "/6.json\n"
                                              "expect-closed DT_Exit_Popup 10\nwait 0.4\n"
                                              "dump " +
                                              d +
                                              "/7.json\n"
                                              "expect-open DT_Exit_Popup 10\nwait 0.6\n"
                                              "screenshot " +
                                              shots +
                                              "/window_resized_leave.png\n"
                                              "dump " +
                                              d +
                                              "/8.json\n"
                                              "wait-scene Dashboard 30\n";
    std::atomic<bool> done{false};
    // A plain int is enough: the client thread writes it and the test reads it only after join.
    // The starting value keeps an unset result from passing as 0.
    int rc = -2;
    std::thread client([&] {
        rc = tv::itest::RunClient(
            {std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--server", tv::itest::ServerUrl(server), "--script",
             tmp + "/script.txt", "--prefs", tmp + "/prefs.json", "--cache", tmp + "/cache", "--log",
             tmp + "/client.log", "--assets", std::string(TAVORIN_BINARY_DIR) + "/assets"},
            180, tmp + "/stderr.txt",
            {{"SDL_VIDEODRIVER", "x11"},
             {"DISPLAY", x.display()},
             {"SDL_RENDER_DRIVER", "opengl"},
             {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        done = true;
    });

    Driver drive(x.display(), d, done);
    // One turn of the test: wait for the dump, resize if a width is given, then click the nodes in
    // order.
    struct Step {
        int dump;
        std::vector<std::string> click;
        Size resizeFirst;
    };
    const Step steps[] = {
        {1, {"BTN_GUEST_LOGIN"}, {}},
        {2, {"Tile_DragonTiger/DownloadScene"}, {}},
        {3, {"Tile_DragonTiger/LoadScene"}, {}},
        {4, {"Coin_50", "USER_SEND_BET_tie"}, {}},
        {5, {"Exit_Game"}, {}},
        // Taller than the design's shape: bars above and below, a smaller scale.
        {6, {"Close_Popup"}, {1000, 820}},
        {7, {"Exit_Game"}, {}},
        {8, {"BTN_YES"}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.dump));
        auto dump = drive.Dump(s.dump);
        if (!dump) {
            // Not a fatal assertion: returning here would destroy the client thread while it is
            // still joinable, which terminates the whole process.
            ADD_FAILURE() << "the client never reached this step";
            break;
        }
        // The dump was taken before the resize but stays usable, since its places are on the
        // design and Click measures the window afresh. The new size stays for the steps that
        // follow.
        if (s.resizeFirst.w) {
            drive.Resize(s.resizeFirst.w, s.resizeFirst.h);
            // Click adapts to whatever size it finds, so a resize that did not take would
            // otherwise go unnoticed.
            const Size now = WindowSize(x.display(), drive.Window());
            EXPECT_EQ(now.w, s.resizeFirst.w);
            EXPECT_EQ(now.h, s.resizeFirst.h);
        }
        // Order matters where a step has two names: the coin is chosen before the tie area is
        // pressed, and the log check for a tie of 50 depends on both.
        for (const std::string& name : s.click) EXPECT_TRUE(drive.Click(*dump, name)) << name;
    }
    client.join();
    const std::string log = ReadAll(tmp + "/client.log");
    std::string clicks;
    for (const auto& c : drive.clicks) clicks += c + "\n";
    // Shows only the log's last 6000 characters; the comparison keeps the unsigned subtraction
    // from wrapping on a shorter log.
    EXPECT_EQ(rc, 0) << ReadAll(tmp + "/stderr.txt") << clicks << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    // The environment only asks for this driver; the client's log tells which one it got.
    EXPECT_NE(log.find("render: opengl"), std::string::npos) << "not SDL's GL renderer";
    EXPECT_NE(log.find("\"en\":\"DRAGON_TIGER_PLACE_BET\",\"data\":{\"card_details\":{\"tie\":50}}"),
              std::string::npos);
    EXPECT_NE(log.find("\"en\":\"DRAGON_TIGER_CLOSE_GAME\""), std::string::npos);
    for (const char* n : {"window_bet.png", "window_resized_leave.png"})
        EXPECT_GT(ReadAll(shots + "/" + n).size(), 100u * 1024u) << n;
    // After a failure the folder stays, with its script, dumps and logs, for a look at what
    // happened.
    if (!HasFailure()) tv::nettest::RemoveTree(tmp);
}

}  // namespace
