/*
 * Runs the real client as a child process against a development server and reads back what it did.
 * A test writes a script, ClientArgs turns it into a headless command line, and RunClient starts
 * that and waits for the exit code. The client's log is the shared evidence: Received and Sent
 * pull the JSON messages out of it, and KickWhenLogged watches it from a thread while the client
 * still runs. ClientTest ties these together in one temporary folder, made before a test and
 * removed after it.
 */
#include "integration/client_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace tv::itest {

int RunClient(const std::vector<std::string>& args, double timeoutSeconds, const std::string& stderrPath,
              const std::vector<std::pair<std::string, std::string>>& env) {
    // A copy, because execv takes pointers to writable characters and the caller's strings are
    // const.
    std::vector<std::string> argv = args;
    // The client's caches (packages, pictures, its temporary files) are the
    // run's own unless the test names a folder: never the user's, and never
    // those of a test running beside this one.
    std::string cacheHome;
    if (std::none_of(env.begin(), env.end(), [](const auto& kv) { return kv.first == "XDG_CACHE_HOME"; }))
        cacheHome = nettest::MakeTempDir("tavorin-cache-");
    // Clears the folder on each way out of the parent. The child leaves through execv or _exit,
    // which run no destructors, so it cannot delete the folder it is about to use.
    struct Remove {
        const std::string& dir;
        ~Remove() { nettest::RemoveTree(dir); }
    } removeCache{cacheHome};
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!cacheHome.empty()) setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        // The test's own variables come last, so they can replace the dummy drivers set above.
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        // The caller sees 126 when the stderr file cannot be opened and 127 when the program
        // cannot be started.
        if (!std::freopen(stderrPath.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the client still runs. Death by a signal gives -1,
        // the same as a timeout or a failed fork.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    // Waits for the killed client to be gone, so no zombie stays behind and its cache folder is
    // not removed under a live process.
    waitpid(pid, nullptr, 0);
    return -1;
}

// A file that cannot be opened reads as an empty string, so callers may poll a log that does not
// exist yet.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Tail(const std::string& text, size_t n) { return text.substr(text.size() > n ? text.size() - n : 0); }

std::string ServerUrl(const nettest::DevServer& server) {
    return "http://127.0.0.1:" + std::to_string(server.port()) + "/";
}

std::vector<std::string> ClientArgs(const nettest::DevServer& server, const std::string& script,
                                    const std::string& prefs, const std::vector<std::string>& more) {
    std::vector<std::string> args = {std::string(TAVORIN_BINARY_DIR) + "/tavorin",
                                     "--headless",
                                     "--server",
                                     ServerUrl(server),
                                     "--script",
                                     script,
                                     "--prefs",
                                     prefs,
                                     "--assets",
                                     std::string(TAVORIN_BINARY_DIR) + "/assets"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string ScreenshotDir() {
    const std::string shots = std::string(TAVORIN_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(shots);
    return shots;
}

// Old pictures are deleted first, so one left by an earlier run cannot pass for a new one. A name
// that is not there is no error.
std::string FreshScreenshots(const std::vector<std::string>& names) {
    const std::string shots = ScreenshotDir();
    for (const std::string& name : names) std::filesystem::remove(shots + "/" + name);
    return shots;
}

const char* const kGuestToLobby =
    "wait-scene Login 20\n"
    "click BTN_GUEST_LOGIN\n"
    "wait-scene Dashboard 20\n";

// The steps for one tile: click DownloadScene, wait up to 30 for LoadScene to appear, close the
// message box if asked, click LoadScene, then wait for the scene. The message is closed before the
// second click on the tile.
std::string EnterGame(const std::string& tile, const std::string& scene, bool closeMessage) {
    return "click " + tile + "/DownloadScene\n" + "wait-for " + tile + "/LoadScene 30\n" +
           (closeMessage ? "click CommenMSG/BTN_OK\nexpect-closed CommenMSG\n" : "") + "click " + tile +
           "/LoadScene\n" + "wait-scene " + scene + " 20\n";
}

std::vector<Json> Received(const std::string& log) {
    static const std::string head = "<Color=green><b>_____RECEIVE___</b></Color>";
    static const std::string tail = "<Color=red><b>____TIME_____</b></Color>";
    std::vector<Json> out;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        size_t b = at + head.size(), e = log.find(tail, b);
        // A message without its end marker is cut short, and no later one can be complete either,
        // so the search ends.
        if (e == std::string::npos) break;
        // With exceptions off, bad JSON comes back as a discarded value, which is not an object
        // and is skipped below.
        Json j = Json::parse(log.substr(b, e - b), nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

std::vector<Json> Sent(const std::string& log, const std::string& en) {
    static const std::string head = "SEND : </color> : ";
    std::vector<Json> out;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        const size_t b = at + head.size();
        const size_t e = log.find("Time =>", b);
        // Without the end marker the rest of the log is tried; it parses only if nothing but white
        // space follows the JSON.
        Json j = Json::parse(log.substr(b, e == std::string::npos ? std::string::npos : e - b), nullptr, false);
        if (j.is_object() && j.value("en", "") == en) out.push_back(std::move(j));
    }
    return out;
}

// Searches depth first, a node before its children, and returns the first match. The pointer leads
// into the caller's tree and is valid only as long as that tree is.
const Json* FindNode(const Json& tree, const std::string& name) {
    if (tree.value("name", "") == name) return &tree;
    if (auto it = tree.find("children"); it != tree.end())
        for (auto& c : *it)
            if (auto* r = FindNode(c, name)) return r;
    return nullptr;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

KickWhenLogged::KickWhenLogged(const nettest::DevServer& server, const std::string& log, const std::string& needle,
                               std::chrono::milliseconds delay) {
    // The server is captured by reference and must outlive the thread; the log path and the needle
    // are copied.
    thread_ = std::thread([this, &server, log, needle, delay] {
        while (!stop_ && !kicked_) {
            if (ReadAll(log).find(needle) != std::string::npos) {
                std::this_thread::sleep_for(delay);
                // The kick is tried once: the loop ends here whether or not the server answers
                // 200, and kicked_ keeps the result.
                kicked_ = server.Admin("/admin/kick", Json{{"id", "100001"}}) == 200;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

bool KickWhenLogged::Stop() {
    stop_ = true;
    // If the needle was already seen, this waits out the delay and the kick; otherwise the loop
    // notices stop_ after its 50 ms sleep. Reading kicked_ after the join gives the final result.
    if (thread_.joinable()) thread_.join();
    return kicked_;
}

void ClientTest::SetUp() {
    tmp = nettest::MakeTempDir("tavorin-client-");
    script = tmp + "/script.txt";
    log = tmp + "/client.log";
}

void ClientTest::TearDown() { nettest::RemoveTree(tmp); }

// Runs within one test get the same preferences and cache paths, so a second run can meet what the
// first left there; stderr.txt is started afresh by each.
int ClientTest::Run(const nettest::DevServer& server, double timeout) {
    return RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--log", log, "--cache", tmp + "/cache"}),
                     timeout, tmp + "/stderr.txt");
}

std::string ClientTest::Output(size_t n) const { return ReadAll(tmp + "/stderr.txt") + Tail(ReadAll(log), n); }

}  // namespace tv::itest
