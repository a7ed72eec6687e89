#include <gtest/gtest.h>

#include "platform/json/value.h"
#include "session/discovery.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"

namespace {

struct ConnFixture : tvtest::Fixture {
    ConnFixture() {
        overlays::Build(*rt->scenes.Persistent());
        tv::Node* s = rt->scenes.Persistent()->Add("Session");
        s->AddBehaviour<GS>();
        config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        config->SocketServerURL = "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
        SocketHandler::factory = [this] {
            auto fake = std::make_unique<tvtest::FakeSocket>();
            sock = fake.get();
            return fake;
        };
        handler = s->AddBehaviour<SocketHandler>();
        opens = SocketHandler::OnSocketOpenCustomCall.Subscribe([this] { ++openCalls; });
        for (const char* name : {"Splace", "Login", "Dashboard", "DragonTiger"})
            rt->scenes.Register(static_cast<int>(rt->scenes.NameOf(0).size()), name, [](tv::Node&) {});
        rt->scenes.Load("Splace");
        Frame();
    }
    ~ConnFixture() override { SocketHandler::factory = nullptr; }
    // Create, Init after 1 s, Connect 1 s later, then the server opens.
    void Open() {
        handler->Create();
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
    for (int i = 0; i < 20; ++i) {
        f.Advance(0.5);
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
    f.Advance(8.8);
    EXPECT_EQ(f.sock->closes, 0);
    EXPECT_EQ(f.handler->pingMissCounter, 2);
    f.Advance(0.3);  // 9 s after the first unanswered heartbeat
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_EQ(f.handler->pingMissCounter, 0);
    EXPECT_TRUE(f.sock->sid.empty());
}

TEST(Connection, AnswersAreDeliveredAsObjects) {
    ConnFixture f;
    f.Open();
    std::vector<std::string> got;
    auto sub = SocketHandler::OnSocketResponse.Subscribe([&](const jv::Doc& d) { got.push_back(jv::StrOr(d, "en")); });
    f.Advance(4.0);
    ASSERT_EQ(f.sock->Count("hb"), 1);
    f.sock->Fire("res", Json::parse(R"({"en":"hb","data":{}})"));
    f.sock->Fire("res", Json(std::string(R"({"en":"PLAY_AS_GUEST","data":{}})")));  // a JSON string holding the object
    EXPECT_EQ(got, (std::vector<std::string>{"hb", "PLAY_AS_GUEST"}));
    EXPECT_EQ(f.handler->_socketState, SocketState::Running);
}

TEST(Connection, NetworkLossClosesAndReconnectionWaitsForTheNetwork) {
    ConnFixture f;
    f.Open();
    f.device.reachable = false;
    f.Advance(2.0);
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_EQ(f.handler->_socketState, SocketState::Close);
    int before = f.sock->connects;
    f.Advance(10);
    EXPECT_EQ(f.sock->connects, before);  // no network, no attempt
    f.device.reachable = true;
    f.Advance(2.1);
    EXPECT_EQ(f.sock->connects, before + 1);
    EXPECT_EQ(f.handler->_socketState, SocketState::Connecting);
    f.sock->Fire("open");
    f.Frame();
    EXPECT_EQ(f.openCalls, 2);  // the automatic login runs again
}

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
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(PreeLoader::Inst->node->IsOpen());
}

TEST(Connection, SendLogRedactsSecrets) {
    Json req = Json::parse(
        R"({"en":"PLAY_AS_MOBILE_NUMBER","data":{"mobile_number":"9876543210","token_id":"eyJhbGciOi.secret"}})");
    std::string text = RedactedDump(req);
    EXPECT_EQ(text.find("eyJhbGciOi"), std::string::npos);
    EXPECT_NE(text.find("\"token_id\":\"***\""), std::string::npos);
    EXPECT_NE(text.find("9876543210"), std::string::npos);
}

TEST(Connection, LogShowsPayoutDetailsByTheirLastFourCharacters) {
    const Json bank = Json::parse(R"({"en":"BANK_ADD","data":{"account_no":"123456789012","ifsc_code":"HDFC0001234",
        "bank_name":"HDFC Bank","email":"a@b.in"}})");
    EXPECT_EQ(RedactedDump(bank), R"({"en":"BANK_ADD","data":{"account_no":"********9012","ifsc_code":"*******1234",)"
                                  R"("bank_name":"HDFC Bank","email":"a@b.in"}})");
    // Wherever they sit in an answer, and as numbers too; short ones are shown whole.
    const Json info = Json::parse(
        R"({"en":"WITHDRAW_INFO","data":{"bank_info":{"account_no":50200012345678},"upi_info":{"upi_id":"me@okicici"}}})");
    const std::string text = RedactedDump(info);
    EXPECT_NE(text.find(R"("account_no":"**********5678")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("upi_id":"******cici")"), std::string::npos) << text;
    EXPECT_NE(RedactedDump(Json::parse(R"({"upi_id":"a@b"})")).find(R"("a@b")"), std::string::npos);
}

TEST(Discovery, PortAsNumberOrTextGivesTheSameAddressAndTlsFollowsTheBase) {
    const char* base = "http://127.0.0.1:3000/";
    auto a = discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"10.1.2.3","port":3000}})"), base, nullptr);
    auto b =
        discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"10.1.2.3","port":"3000"}})"), base, nullptr);
    EXPECT_EQ(a, "ws://10.1.2.3:3000/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(a, b);
    auto tls =
        discovery::SocketAddress(Json::parse(R"({"SOCKET_URL":{"host":"h","port":443}})"), "https://h/", nullptr);
    EXPECT_EQ(tls.rfind("wss://h:443/", 0), 0u);
    std::string why;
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
    f.Advance(0.5);
    EXPECT_EQ(f.http.urls.size(), 1u);  // waits before asking again
    f.Advance(0.6);
    ASSERT_EQ(f.http.urls.size(), 2u);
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
    SocketHandler::factory = nullptr;
}

}  // namespace
