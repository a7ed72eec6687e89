#pragma once
// The real client binary run headless by an integration test, and what the
// tests read back from its log and its node-tree dumps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace tv::itest {

// Runs `args` (args[0] is the binary) with the dummy video and audio drivers
// and its standard error in `stderrPath`; `env` adds variables. Returns the
// exit status, or -1 when it had to be stopped after `timeoutSeconds`.
int RunClient(const std::vector<std::string>& args, double timeoutSeconds, const std::string& stderrPath,
              const std::vector<std::pair<std::string, std::string>>& env = {});

std::string ReadAll(const std::string& path);
// The last `n` characters of `text`.
std::string Tail(const std::string& text, size_t n);

// "http://127.0.0.1:PORT/" of the running dev server.
std::string ServerUrl(const nettest::DevServer& server);
// The built client, headless against `server`, with the automation script,
// the preference file and the built assets; `more` adds options
// ("--log", path, "--cache", folder).
std::vector<std::string> ClientArgs(const nettest::DevServer& server, const std::string& script,
                                    const std::string& prefs, const std::vector<std::string>& more = {});
// build/screenshots, made when missing.
std::string ScreenshotDir();
// The same, without the pictures `names` of an earlier run.
std::string FreshScreenshots(const std::vector<std::string>& names);

// A guest's way from the login into the lobby.
extern const char* const kGuestToLobby;
// From the lobby into a game behind its tile: the download, then the table.
// `closeMessage`: the download's "Success" message is closed first, as a
// player would; over the table it would cover the first seconds of betting.
std::string EnterGame(const std::string& tile, const std::string& scene, bool closeMessage = false);

// Every answer the client logged, in order.
std::vector<Json> Received(const std::string& log);
// Every request the client logged with this event name, in order.
std::vector<Json> Sent(const std::string& log, const std::string& en);
// The first node called `name` in a node-tree dump.
const Json* FindNode(const Json& tree, const std::string& name);
// How often `part` stands in `text`.
size_t CountOf(const std::string& text, const std::string& part);

// The server throws the first guest (account 100001) out `delay` after
// `needle` stands in the client's log, from a thread of its own.
class KickWhenLogged {
public:
    KickWhenLogged(const nettest::DevServer& server, const std::string& log, const std::string& needle,
                   std::chrono::milliseconds delay);
    ~KickWhenLogged() { Stop(); }
    KickWhenLogged(const KickWhenLogged&) = delete;
    KickWhenLogged& operator=(const KickWhenLogged&) = delete;
    // Ends the watch; whether the server took the kick.
    bool Stop();

private:
    std::atomic<bool> stop_{false}, kicked_{false};
    std::thread thread_;
};

// A test that runs the client in its own temporary folder: the script, the
// log and the client's standard error are there, as its preferences and its
// package cache.
struct ClientTest : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
    // The client against `server` with the script at `script`.
    int Run(const nettest::DevServer& server, double timeout);
    // The client's standard error and the end of its log, for a failure.
    std::string Output(size_t n = 6000) const;
    std::string tmp, script, log;
};

}  // namespace tv::itest
