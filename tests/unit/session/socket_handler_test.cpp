/*
 * Drives the socket connection, the choice of server and the network probe on simulated time,
 * against a fake socket and fake HTTP. The fixtures put the behaviours on a persistent "Session"
 * node and plug in a static factory that hands a fake socket to the connection manager while
 * keeping a raw pointer to it. A test then advances time, fires socket events or answers requests,
 * and reads the counters and states that result. The factory has to be set before a connection is
 * created and cleared before the fixture or local it captures goes away. Timings are asserted just
 * before and just after they fall due, so a changed interval shows up here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/json/value.h"
#include "session/discovery.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"

namespace {

// Connection tests start from a Config with a fixed socket address, so no discovery answer is
// needed before connecting.
struct ConnFixture : tvtest::Fixture {
    ConnFixture() {
        overlays::Build(*rt->scenes.Persistent());
        tv::Node* s = rt->scenes.Persistent()->Add("Session");
        s->AddBehaviour<GS>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        config->SocketServerURL = "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
        SocketHandler::factory = [this] {
            // Ownership leaves with the returned unique_ptr; sock only observes the fake and stays
            // null until the factory runs.
            auto fake = std::make_unique<tvtest::FakeSocket>();
            sock = fake.get();
            return fake;
        };
        handler = s->AddBehaviour<SocketHandler>();
        // Counts deliveries to subscribers rather than "open" events from the socket. The two
        // differ when several events arrive within one frame.
        opens = SocketHandler::OnSocketOpenCustomCall.Subscribe([this] { ++openCalls; });
        for (const char* name : {"Splace", "Login", "Dashboard", "DragonTiger"})
            rt->scenes.Register(static_cast<int>(rt->scenes.NameOf(0).size()), name, [](tv::Node&) {});
        rt->scenes.Load("Splace");
        Frame();
    }
    // The factory is static and its lambda captures this, so leaving it set would let a later test
    // write through a dead fixture.
    ~ConnFixture() override { SocketHandler::factory = nullptr; }
    // Create, Init after 1 s, Connect 1 s later, then the server opens.
    void Open() {
        handler->Create();
        // The two one-second waits plus 0.05 s of margin. That margin counts toward the heartbeat
        // times in the tests below. The ASSERT that follows leaves only Open when it fails, not
        // the test that called it.
        Advance(2.05);
        ASSERT_EQ(sock->connects, 1);
        sock->Fire("open");
        Frame();
    }
    Config* config;
    SocketHandler* handler;
    tvtest::FakeSocket* sock = nullptr;
    tv::Subscription opens;
    int openCalls = 0;
};

TEST(Connection, AnsweredHeartbeatsKeepTheConnection) {
    ConnFixture f;
    f.Open();
    EXPECT_EQ(f.openCalls, 1);
    // Twenty steps of 0.5 s make 10 s, long enough for heartbeats due about 4 and 7 s after the
    // open. Unanswered, the third miss would come later than this, so the miss counter is checked
    // as well as the close count.
    for (int i = 0; i < 20; ++i) {
        f.Advance(0.5);
        // Count is tested first because back() needs a non-empty list. Clearing the list before
        // answering keeps one heartbeat from being answered again on the next step.
        if (f.sock->Count("hb") > 0 && f.sock->emitted.back().first == "hb") {
            f.sock->emitted.clear();
            f.sock->Fire("hb", Json::object());
        }
    }
    EXPECT_EQ(f.handler->pingMissCounter, 0);
    EXPECT_EQ(f.sock->closes, 0);
    EXPECT_EQ(f.handler->_socketState, SocketState::Running);
}

TEST(Connection, SilentServerIsClosedOnTheThirdMissedHeartbeat) {
    ConnFixture f;
    f.Open();
    // First heartbeat 5 s after Init (Init came 1 s before Connect), then every 3 s.
    f.Advance(3.85);
    ASSERT_EQ(f.sock->Count("hb"), 0);
    f.Advance(0.15);
    ASSERT_EQ(f.sock->Count("hb"), 1);
    EXPECT_TRUE(f.sock->emitted.back().second.is_null());
    // Heartbeats fall due at 6, 9, 12 and 15 s. The ones at 9 and 12 s each find the previous one
    // unanswered, giving two misses, and this step stops at about 14.85 s, just before the third.
    f.Advance(8.8);
    EXPECT_EQ(f.sock->closes, 0);
    EXPECT_EQ(f.handler->pingMissCounter, 2);
    f.Advance(0.3);  // 9 s after the first unanswered heartbeat
    EXPECT_EQ(f.sock->closes, 1);
    // Closing resets the miss counter and drops the session id, so the next connection starts with
    // neither.
    EXPECT_EQ(f.handler->pingMissCounter, 0);
    EXPECT_TRUE(f.sock->sid.empty());
}

TEST(Connection, AnswersAreDeliveredAsObjects) {
    ConnFixture f;
    f.Open();
    std::vector<std::string> got;
    // Records the "en" of each delivered answer, which shows both the order and that the
    // subscriber received a readable object in each form. No frame runs between Fire and the
    // check, so delivery happens inside Fire.
    auto sub = SocketHandler::OnSocketResponse.Subscribe([&](const jv::Doc& d) { got.push_back(jv::StrOr(d, "en")); });
    f.Advance(4.0);
    ASSERT_EQ(f.sock->Count("hb"), 1);
    f.sock->Fire("res", Json::parse(R"({"en":"hb","data":{}})"));
    f.sock->Fire("res", Json(std::string(R"({"en":"PLAY_AS_GUEST","data":{}})")));  // a JSON string holding the object
    EXPECT_EQ(got, (std::vector<std::string>{"hb", "PLAY_AS_GUEST"}));
    EXPECT_EQ(f.handler->_socketState, SocketState::Running);
}

// The payload is built as a JSON string, not parsed by the test, so the handler is the one that
// has to cope with the nesting.
TEST(Connection, AnswersNestedTooDeepAreDroppedNotFollowed) {
    ConnFixture f;
    f.Open();
    int got = 0;
    auto sub = SocketHandler::OnSocketResponse.Subscribe([&](const jv::Doc&) { ++got; });
    // A JSON text as the whole payload, nested far deeper than any answer.
    f.sock->Fire("res",
                 Json(R"({"en":"PLAY_AS_GUEST","data":)" + std::string(60000, '[') + std::string(60000, ']') + "}"));
    EXPECT_EQ(got, 0);
    // At the limit it is still an answer.
    f.sock->Fire("res", Json(R"({"en":"X","data":)" + std::string(63, '[') + std::string(63, ']') + "}"));
    // The outer object plus 63 arrays makes 64 levels, which is accepted. The count going from 0
    // to 1 also shows that the dropped answer did not stop later ones from being delivered.
    EXPECT_EQ(got, 1);
}

TEST(Connection, NetworkLossClosesAndReconnectionWaitsForTheNetwork) {
    ConnFixture f;
    f.Open();
    // Only the device's reachability changes; the fake socket reports no error, so the close has
    // to come from the handler's own check within 2 s.
    f.device.reachable = false;
    f.Advance(2.0);
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_EQ(f.handler->_socketState, SocketState::Close);
    // The same fake serves the reconnection, so its connect count carries on and can be compared
    // with this value. A fresh fake would start from zero.
    int before = f.sock->connects;
    f.Advance(10);
    EXPECT_EQ(f.sock->connects, before);  // no network, no attempt
    f.device.reachable = true;
    // Once the network is back, an attempt follows within 2.1 s. The state stays Connecting until
    // the server's "open" arrives.
    f.Advance(2.1);
    EXPECT_EQ(f.sock->connects, before + 1);
    EXPECT_EQ(f.handler->_socketState, SocketState::Connecting);
    f.sock->Fire("open");
    f.Frame();
    EXPECT_EQ(f.openCalls, 2);  // the automatic login runs again
}

// Both events fire before a frame runs and must collapse into one call. The second Frame shows
// that none is left over for later.
TEST(Connection, TwoOpensInOneFrameCallTheSubscribersOnce) {
    ConnFixture f;
    f.handler->Create();
    f.Advance(2.05);
    f.sock->Fire("open");
    f.sock->Fire("open");
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.openCalls, 1);
}

TEST(Connection, ReturnFromBackgroundClosesOnlyInAGame) {
    ConnFixture f;
    f.Open();
    int cleared = 0;
    // Adding a module under the scene's name is what sets "DragonTiger" apart from the three
    // scenes looped over below, which have none added here.
    modules::Scene game;
    game.name = "DragonTiger";
    game.clearHub = [&] { ++cleared; };
    modules::Add(game);
    using K = tv::InputEvent::Kind;
    for (const char* scene : {"Splace", "Login", "Dashboard"}) {
        f.rt->scenes.Load(scene);
        f.Frame();
        f.Frame({{K::Paused, {}, {}}});
        f.Frame({{K::Resumed, {}, {}}});
        EXPECT_EQ(f.sock->closes, 0) << scene;
    }
    f.rt->scenes.Load("DragonTiger");
    f.Frame();
    f.Frame({{K::Paused, {}, {}}});
    EXPECT_EQ(f.sock->closes, 0);  // going into the background does nothing
    f.Frame({{K::Resumed, {}, {}}});
    // Resuming in a game closes the socket, clears the game's hub once and puts up the preloader.
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(PreeLoader::Inst->node->IsOpen());
}

TEST(Connection, SendLogRedactsSecrets) {
    Json req = Json::parse(
        R"({"en":"PLAY_AS_MOBILE_NUMBER","data":{"mobile_number":"9876543210","token_id":"eyJhbGciOi.secret",)"
        R"("device_type":"android","device_id":"5f1e0c9a7d3b2a4c6e8f0a1b3c5d7e9f5f1e0c9a7d3b2a4c6e8f0a1b3c5d7e9f"}})");
    // Tokens and device ids are replaced whole by "***", while the mobile number and device type
    // stay readable. The searches use only the beginning of each secret, so output that merely cut
    // the value short would fail too.
    std::string text = RedactedDump(req);
    EXPECT_EQ(text.find("eyJhbGciOi"), std::string::npos);
    EXPECT_EQ(text.find("5f1e0c9a7d3b"), std::string::npos) << "the device id logs the player in: " << text;
    EXPECT_NE(text.find("\"token_id\":\"***\""), std::string::npos);
    EXPECT_NE(text.find("\"device_id\":\"***\""), std::string::npos);
    EXPECT_NE(text.find("9876543210"), std::string::npos);
    EXPECT_NE(text.find("android"), std::string::npos);
}

TEST(Connection, LogShowsPayoutDetailsByTheirLastFourCharacters) {
    const Json bank = Json::parse(R"({"en":"BANK_ADD","data":{"account_no":"123456789012","ifsc_code":"HDFC0001234",
        "bank_name":"HDFC Bank","email":"a@b.in"}})");
    // Masking keeps the length: 12 characters become 8 stars and the last 4, and 11 become 7 stars
    // and 4. Comparing the full text also pins the key order and shows that the bank name and
    // email are untouched.
    EXPECT_EQ(RedactedDump(bank), R"({"en":"BANK_ADD","data":{"account_no":"********9012","ifsc_code":"*******1234",)"
                                  R"("bank_name":"HDFC Bank","email":"a@b.in"}})");
    // Wherever they sit in an answer, and as numbers too; short ones are shown whole.
    const Json info = Json::parse(
        R"({"en":"WITHDRAW_INFO","data":{"bank_info":{"account_no":50200012345678},"upi_info":{"upi_id":"me@okicici"}}})");
    // The 14-digit number comes out as text with 10 stars, and the 10-character id with 6. Both
    // sit one object deeper than in the first request, so masking goes by key at whatever depth
    // these occur.
    const std::string text = RedactedDump(info);
    EXPECT_NE(text.find(R"("account_no":"**********5678")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("upi_id":"******cici")"), std::string::npos) << text;
    EXPECT_NE(RedactedDump(Json::parse(R"({"upi_id":"a@b"})")).find(R"("a@b")"), std::string::npos);
}

TEST(Discovery, PortAsNumberOrTextGivesTheSameAddressAndTlsFollowsTheBase) {
    const char* base = "http://127.0.0.1:3000/";
    // The answer carries no scheme, so ws or wss is taken from the base address: http gives ws,
    // https gives wss. The last argument receives the reason for a failure and may be null.
    auto a = discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"10.1.2.3","port":3000}})"), base, nullptr);
    auto b =
        discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"10.1.2.3","port":"3000"}})"), base, nullptr);
    EXPECT_EQ(a, "ws://10.1.2.3:3000/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(a, b);
    auto tls =
        discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"h","port":443}})"), "https://h/", nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(tls.rfind("wss://h:443/", 0), 0u);
    std::string why;
    // Without a host there is no address: the result is empty and the reason is filled in.
    EXPECT_EQ(discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"port":1}})"), base, &why), "");
    EXPECT_FALSE(why.empty());
}

TEST(Discovery, FailuresAreRetriedAfterAPauseThenTheConnectionStartsOnce) {
    tvtest::Fixture f;
    overlays::Build(*f.rt->scenes.Persistent());
    tv::Node* s = f.rt->scenes.Persistent()->Add("Session");
    s->AddBehaviour<GS>();
    tvtest::FakeSocket* sock = nullptr;
    SocketHandler::factory = [&] {
        auto fake = std::make_unique<tvtest::FakeSocket>();
        sock = fake.get();
        return fake;
    };
    s->AddBehaviour<SocketHandler>();
    auto* config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::ChooseServer, "1.5");
    f.Frame();  // Start runs discovery
    ASSERT_EQ(f.http.urls.size(), 1u);
    EXPECT_EQ(f.http.urls[0], "http://127.0.0.1:3000/chooseServer?device_type=android&version=1.5");
    f.http.Fail("", "Couldn't connect to server");
    // The pause is about one second: at 0.5 s nothing new has been asked, at 1.1 s the second
    // request is out.
    f.Advance(0.5);
    EXPECT_EQ(f.http.urls.size(), 1u);  // waits before asking again
    f.Advance(0.6);
    ASSERT_EQ(f.http.urls.size(), 2u);
    // The reply is a successful HTTP 200 but lacks the port and both config addresses, so it is
    // retried on the same pause as a failed transfer.
    f.http.Answer("", 200, R"({"SOCKET_URL":{"host":"127.0.0.1"},"config":{}})");  // incomplete
    f.Advance(1.1);
    ASSERT_EQ(f.http.urls.size(), 3u);
    f.http.Answer(
        "", 200,
        R"({"SOCKET_URL":{"host":"127.0.0.1","port":"3001"},"config":{"BASE_URL":"http://127.0.0.1:3001/","S3_URL":"http://127.0.0.1:3001/files/"}})");
    f.Frame();
    EXPECT_EQ(config->BaseURL, "http://127.0.0.1:3001/");
    EXPECT_EQ(config->S3URL, "http://127.0.0.1:3001/files/");
    ASSERT_NE(sock, nullptr);
    EXPECT_EQ(sock->url, "ws://127.0.0.1:3001/socket.io/?EIO=4&transport=websocket");
    f.Advance(5);
    EXPECT_EQ(f.http.urls.size(), 3u);  // discovery is never repeated
    // The lambda refers to this test's local sock, so the static factory must not keep it beyond
    // the end.
    SocketHandler::factory = nullptr;
}

// Discovery with a fixture of its own: GS, the connection manager on a fake
// socket and a Config that asks `base`.
struct DiscoveryFixture : tvtest::Fixture {
    // When this returns, the first request has already gone out, so a test can answer straight
    // away. The base is passed through to Config, which asks it and judges the answer against it.
    explicit DiscoveryFixture(const std::string& base) {
        overlays::Build(*rt->scenes.Persistent());
        tv::Node* s = rt->scenes.Persistent()->Add("Session");
        s->AddBehaviour<GS>();
        SocketHandler::factory = [this] {
            auto fake = std::make_unique<tvtest::FakeSocket>();
            sock = fake.get();
            return fake;
        };
        s->AddBehaviour<SocketHandler>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::ChooseServer, "1.5", base);
        Frame();  // Start runs discovery
    }
    ~DiscoveryFixture() override { SocketHandler::factory = nullptr; }
    Config* config = nullptr;
    // Stays null until an answer is accepted and a connection is created, so tests read null as
    // "nothing was started".
    tvtest::FakeSocket* sock = nullptr;
};

TEST(Discovery, AnHttpsServerIsNeverLeftForPlainHttp) {
    struct Case {
        const char* base;
        const char* baseUrl;
        const char* s3Url;
        bool taken;
    };
    // An https base refuses an answer if either address is plain http, whatever the letter case of
    // the scheme on either side. An http base accepts both kinds, so moving up to https is
    // allowed.
    const Case cases[] = {
        {"https://game.example/", "http://game.example/", "https://cdn.example/", false},
        {"https://game.example/", "https://game.example/", "http://cdn.example/", false},
        {"https://game.example/", "https://game.example/", "HTTP://cdn.example/", false},
        {"HTTPS://game.example/", "Http://game.example/", "https://cdn.example/", false},
        {"https://game.example/", "https://game.example/", "https://cdn.example/", true},
        {"http://127.0.0.1:3000/", "http://127.0.0.1:3000/", "http://127.0.0.1:3000/files/", true},
        {"http://127.0.0.1:3000/", "https://game.example/", "https://cdn.example/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " -> " + c.baseUrl + " " + c.s3Url);
        DiscoveryFixture f(c.base);
        const std::string answer =
            std::string(R"({"SOCKET_URL":{"host":"game.example","port":443},"config":{"BASE_URL":")") + c.baseUrl +
            R"(","S3_URL":")" + c.s3Url + R"("}})";
        ASSERT_TRUE(f.http.Answer("chooseServer", 200, answer));
        // Outlasts the retry pause, so a refused answer shows up as a second request and an
        // accepted one as still just one.
        f.Advance(1.1);
        if (c.taken) {
            EXPECT_EQ(f.config->BaseURL, c.baseUrl);
            EXPECT_EQ(f.config->S3URL, c.s3Url);
            ASSERT_NE(f.sock, nullptr);
            EXPECT_EQ(f.device.serverAddress, f.sock->url);  // what reachability is judged for
            EXPECT_EQ(f.http.urls.size(), 1u);
        } else {
            // Nothing of the answer is used; the question is asked again.
            EXPECT_EQ(f.sock, nullptr);
            EXPECT_EQ(f.config->S3URL, "");
            EXPECT_EQ(f.http.urls.size(), 2u);
            // The retry goes to the original base, not to the address the refused answer offered.
            EXPECT_EQ(f.http.urls.back().rfind(c.base, 0), 0u) << f.http.urls.back();
        }
    }
}

TEST(Discovery, AnAnswerNestedTooDeepIsRetriedLikeAnyBadAnswer) {
    DiscoveryFixture f("http://127.0.0.1:3000/");
    // 100000 open brackets must end as an ordinary bad answer, with no socket created and a second
    // request after the pause.
    ASSERT_TRUE(f.http.Answer("chooseServer", 200,
                              R"({"SOCKET_URL":)" + std::string(100000, '[') + std::string(100000, ']') + "}"));
    f.Advance(1.1);
    EXPECT_EQ(f.sock, nullptr);
    ASSERT_EQ(f.http.urls.size(), 2u);
}

TEST(Reachability, AnyHttpAnswerMeansTheNetworkIsThere) {
    struct Case {
        int status;  // 0: the transfer failed
        const char* logged;
    };
    const Case cases[] = {{200, "Internet Available!"},
                          {404, "Internet Available!"},
                          {503, "Internet Available!"},
                          {0, "Internet Not Available"}};
    // probeUrl is static and changed for each case, so it is saved here and put back after the
    // loop for other tests.
    const std::string keep = CheckInternetConnection::probeUrl;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        tvtest::Fixture f;
        const std::string logPath = testing::TempDir() + "reachability.log";
        // A log left by an earlier case or run could already hold the expected line, so each case
        // starts without one.
        std::remove(logPath.c_str());
        tv::log::SetFile(logPath);
        CheckInternetConnection::probeUrl = "http://127.0.0.1:3000/";
        auto* probe =
            f.rt->scenes.Persistent()->Add("CheckInternetConnection")->AddBehaviour<CheckInternetConnection>();
        f.Frame();
        if (c.status)
            ASSERT_TRUE(f.http.Answer("127.0.0.1", c.status, "Not Found"));
        else
            ASSERT_TRUE(f.http.Fail("127.0.0.1", "Couldn't connect to server"));
        tv::log::SetFile("");
        // Any status counts as online, even 404 or 503, because a server had to be reached to send
        // it. Only a failed transfer means offline.
        EXPECT_EQ(probe->internetAvailable, c.status != 0);
        std::ifstream in(logPath);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Neither message contains the other, so finding the expected one cannot be satisfied by
        // its opposite.
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    CheckInternetConnection::probeUrl = keep;
}

}  // namespace
