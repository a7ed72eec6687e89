// The connection manager on the real socket client against the development
// server: it opens, logs in again after the server comes back, and closes and
// reconnects a connection whose heartbeats go unanswered.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "integration/net/net_dev_server.h"
#include "platform/net/socketio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"

namespace {

// The tests drive a client session by hand: RunUntil steps the runtime until a condition holds,
// and a poller registered with that runtime polls the handler's socket. Two subscriptions turn
// socket events into the counters openCalls and logins, which the tests wait on. SetUp starts the
// server before reading its socket URL, and subscribes before Create so that the first open is
// counted.
struct LiveConnection : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        tv::log::SetQuiet(true);
        tv::SetDevice(&device);
        rt = std::make_unique<tv::Runtime>(clock);
        overlays::Build(*rt->scenes.Persistent());
        tv::Node* s = rt->scenes.Persistent()->Add("Session");
        s->AddBehaviour<GS>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        config->SocketServerURL = server.SocketUrl();
        SocketHandler::factory = [] { return tv::net::MakeBeastSocketIo(); };
        handler = s->AddBehaviour<SocketHandler>();
        rt->pollers.push_back([this] {
            // The pointer is read afresh on each call, so a null socket is skipped and one the
            // handler has replaced is picked up.
            if (handler->socket) handler->socket->Poll();
        });
        // Since each open sends a guest login, a reconnect raises logins to 2 without the test
        // sending anything.
        opens = SocketHandler::OnSocketOpenCustomCall.Subscribe([this] {
            ++openCalls;
            // What the automatic login does on every open.
            handler->SendData(Json::parse(
                R"({"en":"PLAY_AS_GUEST","data":{"device_type":"android","device_id":"live-test","android_version":"x","app_version":1.5}})"));
        });
        answers = SocketHandler::OnSocketResponse.Subscribe([this](const jv::Doc& d) {
            const Json& j = d.Tree();
            if (j.value("en", "") == "AppLunchDetails") ++logins;
            // The heartbeat reply is recorded here by the fixture; once the server stops
            // answering, this branch no longer sets the pong flag.
            if (j.value("en", "") == "hb") {
                handler->_socketState = SocketState::Running;
                handler->isPongReceived = true;
            }
        });
        handler->Create();
    }
    void TearDown() override {
        // Subscriptions go first, so nothing raised while the runtime is torn down reaches lambdas
        // that use handler.
        opens.Reset();
        answers.Reset();
        rt.reset();
        // The factory is static and would otherwise carry over into later tests in the same
        // process.
        SocketHandler::factory = nullptr;
        tv::SetDevice(nullptr);
    }
    // Real time passes: the connection timers run on it.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            rt->Step({});
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A last look catches a condition that came true in the final step or sleep.
        return done();
    }
    tv::nettest::DevServer server;
    tv::FakeDevice device;
    tv::SteadyClock clock;
    std::unique_ptr<tv::Runtime> rt;
    Config* config = nullptr;
    SocketHandler* handler = nullptr;
    tv::Subscription opens, answers;
    int openCalls = 0, logins = 0;
};

TEST_F(LiveConnection, ReconnectsAfterTheServerComesBackAndLogsInAgain) {
    ASSERT_TRUE(RunUntil([&] { return logins == 1; }, 10));
    EXPECT_TRUE(handler->IsConnected());
    int port = server.port();
    server.Kill(SIGKILL);
    ASSERT_TRUE(RunUntil([&] { return !handler->IsConnected(); }, 10));
    // The condition is never true, so this just steps the runtime for 3 s and the result is
    // ignored.
    RunUntil([] { return false; }, 3);  // the server stays away a while
    // The same port keeps the URL stored in SetUp valid.
    ASSERT_TRUE(server.Start(port));
    auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return logins == 2; }, 10));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    // Two looks of the watcher take 4 s, which leaves half a second for connecting and logging in.
    EXPECT_LT(took, 4.5);  // the watcher looks every 2 s
    // One open at the start and one after the restart; a third would mean an extra connection.
    EXPECT_EQ(openCalls, 2);
}

TEST_F(LiveConnection, UnansweredHeartbeatsCloseAndTheClientReconnects) {
    ASSERT_TRUE(RunUntil([&] { return logins == 1; }, 10));
    ASSERT_EQ(server.Admin("/admin/heartbeat", Json{{"answer", false}}), 200);
    // The server is still running here, unlike in the test above.
    ASSERT_TRUE(RunUntil([&] { return !handler->IsConnected(); }, 20));
    // Answers are switched back on before the second login is awaited, so the new connection gets
    // its heartbeats answered.
    ASSERT_EQ(server.Admin("/admin/heartbeat", Json{{"answer", true}}), 200);
    ASSERT_TRUE(RunUntil([&] { return logins == 2; }, 10));
    EXPECT_TRUE(handler->IsConnected());
}

}  // namespace
