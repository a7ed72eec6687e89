// The Beast Socket.IO client against the development server on loopback.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "net_dev_server.h"
#include "platform/log.h"
#include "platform/net/socketio.h"

namespace {

using tv::nettest::DevServer;
using tv::nettest::PollFor;
using tv::nettest::PollUntil;
using tv::nettest::Recorder;

// Handed to Recorder::Attach by the tests below. The counts they check use these names, so a new
// check such as "no event of this kind" needs its name here first, or a count of 0 would prove
// nothing.
const std::vector<std::string> kEvents = {"open", "error", "close", "res", "hb"};

// The server answers this request with a "res" whose "en" is "AppLunchDetails", not
// "PLAY_AS_GUEST", so tests wait for that name.
const Json kGuestLogin = Json::parse(R"({"en":"PLAY_AS_GUEST","data":{"device_id":"net-test-device",
    "device_type":"android","android_version":"14","app_version":"1.5"}})");

// Gives a test its own server process, client and recorder. Members are destroyed in reverse order
// of declaration, so the client is gone before the server it talks to is shut down.
class SocketIoLive : public ::testing::Test {
protected:
    // The order matters: the address depends on the port the server got, so Start comes before
    // SocketUrl, and the recorder is attached before a test can call Connect, so the first events
    // are not missed.
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.StderrText();
        client = tv::net::MakeBeastSocketIo();
        rec.Attach(*client, kEvents);
        client->url = server.SocketUrl();
        client->SetUpWS();
    }

    // Connects and waits for "open"; fails the test otherwise.
    void ConnectAndOpen() {
        // Taken before Connect so a reconnect waits for a new "open": with one already recorded,
        // the wait ends when the count reaches 2, not at once.
        int opened = rec.Count("open");
        client->Connect();
        ASSERT_TRUE(PollUntil(
            *client, [&] { return rec.Count("open") > opened; }, 10))
            << "no open; errors " << rec.Count("error") << "\n"
            << server.StderrText();
    }

    // Res finds the first match since the last Clear, so this returns true at once when an answer
    // with the same "en" is already recorded. Clear the recorder before waiting for a second
    // answer of one name.
    bool WaitRes(const std::string& en, double seconds = 5) {
        return PollUntil(
            *client, [&] { return rec.Res(en) != nullptr; }, seconds);
    }

    // Has the server send a "res" event with `data` as its payload. A Json object travels as an
    // object and a Json string as text. The result is the HTTP status of the admin call, not proof
    // that the client got the event.
    int AdminEmitRes(const Json& data) { return server.Admin("/admin/emit", {{"event", "res"}, {"data", data}}); }

    DevServer server;
    std::unique_ptr<tv::net::SocketIoClient> client;
    Recorder rec;
};

// The recorder still counts "open" after the extra handler is added, so the test also relies on On
// adding handlers rather than replacing them. Two logins are emitted but one answer is expected:
// the one sent from the handler.
TEST_F(SocketIoLive, OpensAfterTheNamespaceHandshakeAndRequestsAreAnswered) {
    // The automatic login sends from inside the "open" handler.
    client->On("open", [&](const jv::Doc&) { client->Emit("req", kGuestLogin); });
    client->Emit("req", kGuestLogin);  // before open: dropped, never sent late
    ConnectAndOpen();
    EXPECT_FALSE(client->sid.empty()) << "the Engine.IO session id is known once open";
    EXPECT_EQ(rec.Count("error"), 0);

    ASSERT_TRUE(WaitRes("AppLunchDetails"));
    const Json& login = *rec.Res("AppLunchDetails");
    EXPECT_EQ(login["err"], false);
    EXPECT_EQ(login["data"]["user_type"], "guest");
    // A login queued before open would produce a second answer; this short wait gives it time to
    // arrive before the count is checked.
    PollFor(*client, 0.2);
    EXPECT_EQ(rec.Count("res"), 1) << "the request emitted before open was not sent";
}

TEST_F(SocketIoLive, HeartbeatIsAnsweredOnBothRoads) {
    ConnectAndOpen();
    // The bare "hb" event comes back as an "hb" event.
    client->Emit("hb", nullptr);
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("hb") == 1; }, 5));
    // The same heartbeat wrapped in a "req" comes back as a "res" named "hb", so it is looked for
    // with WaitRes and not by counting "hb".
    client->Emit("req", {{"en", "hb"}, {"data", Json::object()}});
    EXPECT_TRUE(WaitRes("hb"));
}

TEST_F(SocketIoLive, ResArrivesAsAnObjectWhetherSentAsObjectOrAsJsonText) {
    ConnectAndOpen();
    ASSERT_EQ(AdminEmitRes({{"en", "AS_OBJECT"}, {"data", {{"n", 1}}}}), 200);
    // The raw string becomes a Json string, not a parsed object, so the payload goes out as text.
    // The client has to parse it before the handler can read "data" as it does for the object
    // form.
    ASSERT_EQ(AdminEmitRes(R"({"en":"AS_TEXT","data":{"n":2}})"), 200);
    ASSERT_TRUE(WaitRes("AS_TEXT"));
    ASSERT_TRUE(WaitRes("AS_OBJECT"));
    EXPECT_EQ((*rec.Res("AS_OBJECT"))["data"]["n"], 1);
    EXPECT_EQ((*rec.Res("AS_TEXT"))["data"]["n"], 2);
}

TEST_F(SocketIoLive, MalformedServerFramesAreDroppedAndTheConnectionStaysUp) {
    ConnectAndOpen();
    // In "42" the 4 marks an Engine.IO message and the 2 a Socket.IO event. The list covers empty
    // and cut frames, wrong packet types, an acknowledgement (43), another namespace, a second
    // connect (40), payloads that are not objects, nesting 100,000 deep and a frame with 5 MiB of
    // padding.
    const std::vector<std::string> frames = {
        "",
        "x",
        "9hello",
        "4",
        "42",
        "42[",
        "42{\"en\":\"A\"}",
        "42[\"res\"]",
        "42[\"res\",7]",
        "42[\"res\",\"not json\"]",
        "42[\"res\",{\"en\":\"TRUNCATED\"",
        "43[{\"en\":\"A\"}]",
        "42/other,[\"res\",{\"en\":\"OTHER_NS\"}]",
        "40{\"sid\":\"again\"}",
        "42[\"res\",{\"d\":" + std::string(100000, '[') + std::string(100000, ']') + "}]",
        "42[\"res\",{\"en\":\"HUGE\",\"pad\":\"" + std::string(5 << 20, 'x') + "\"}]",
    };
    for (const auto& f : frames) {
        // The frame is cut to 40 characters in the failure text, as the largest one would fill the
        // log with megabytes.
        ASSERT_EQ(server.Admin("/admin/raw", {{"frame", f}}), 200) << f.substr(0, 40);
    }
    // A marker sent last. Frames of one connection arrive in order, so once it is recorded the
    // earlier ones have been dealt with and the checks for absence mean something.
    ASSERT_EQ(AdminEmitRes({{"en", "AFTER_GARBAGE"}}), 200);
    ASSERT_TRUE(WaitRes("AFTER_GARBAGE", 10));
    EXPECT_EQ(rec.Res("TRUNCATED"), nullptr);
    EXPECT_EQ(rec.Res("OTHER_NS"), nullptr);
    EXPECT_EQ(rec.Res("HUGE"), nullptr);
    // The marker alone is counted, so the "res" frames with no payload, a number or unparsable
    // text reached no handler either.
    EXPECT_EQ(rec.Count("res"), 1);
    EXPECT_EQ(rec.Count("close"), 0);
    EXPECT_EQ(rec.Count("error"), 0);

    // Our side of the connection still works too.
    client->Emit("hb", nullptr);
    EXPECT_TRUE(PollUntil(
        *client, [&] { return rec.Count("hb") == 1; }, 5));
}

TEST_F(SocketIoLive, SilencedHeartbeatLeavesTheTransportAlone) {
    ConnectAndOpen();
    ASSERT_EQ(server.Admin("/admin/heartbeat", {{"answer", false}}), 200);
    // Three unanswered heartbeats over about 0.9 s, polling in between so that a wrong close would
    // have time to be reported.
    for (int i = 0; i < 3; ++i) {
        client->Emit("hb", nullptr);
        PollFor(*client, 0.3);
    }
    EXPECT_EQ(rec.Count("hb"), 0);
    EXPECT_EQ(rec.Count("close"), 0) << "closing on missed heartbeats is the connection manager's call";

    ASSERT_EQ(AdminEmitRes({{"en", "STILL_OPEN"}}), 200);
    EXPECT_TRUE(WaitRes("STILL_OPEN"));
    ASSERT_EQ(server.Admin("/admin/heartbeat", {{"answer", true}}), 200);
    client->Emit("hb", nullptr);
    // Exactly one answer: the three heartbeats sent while the server was silent are not answered
    // later.
    EXPECT_TRUE(PollUntil(
        *client, [&] { return rec.Count("hb") == 1; }, 5));
}

TEST_F(SocketIoLive, EveryWayTheServerEndsTheConnectionIsReportedAsCloseAndReconnectWorks) {
    struct Case {
        const char* control;
        Json body;
    };
    // Each control ends the connection at a different layer, yet the loop below expects the same
    // outcome for all five: one "close", an empty sid and a client that can connect again.
    const Case cases[] = {
        {"/admin/raw", {{"frame", "1"}}},           // Engine.IO close packet
        {"/admin/raw", {{"frame", "41"}}},          // Socket.IO namespace disconnect
        {"/admin/drop", {{"mode", "close"}}},       // WebSocket close frame
        {"/admin/drop", {{"mode", "destroy"}}},     // TCP cut
        {"/admin/drop", {{"mode", "disconnect"}}},  // server-side socket.disconnect()
    };
    for (const auto& c : cases) {
        // Names the failing case in the output. The parentheses build a std::string first; two C
        // strings cannot be added.
        SCOPED_TRACE(c.control + (" " + c.body.dump()));
        // Drops the previous round's events, so the counts of 1 below belong to this case.
        rec.Clear();
        ConnectAndOpen();
        ASSERT_EQ(server.Admin(c.control, c.body), 200);
        ASSERT_TRUE(PollUntil(
            *client, [&] { return rec.Count("close") == 1; }, 5));
        EXPECT_TRUE(client->sid.empty());
        // One ending can show up twice, for example as a close packet and then as the end of the
        // socket. The extra polling would reveal a second report.
        PollFor(*client, 0.1);
        EXPECT_EQ(rec.Count("close"), 1) << "reported once";
        client->Emit("hb", nullptr);  // closed: dropped, no crash
    }
    ConnectAndOpen();
    client->Emit("req", kGuestLogin);
    EXPECT_TRUE(WaitRes("AppLunchDetails"));
}

TEST_F(SocketIoLive, ServerKilledAndRestartedOnTheSamePort) {
    ConnectAndOpen();
    // Read while the server runs, as the restart below has to use the same port: client->url was
    // set once in SetUp and still points there.
    int port = server.port();
    server.Kill(SIGKILL);
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 5));

    // Nothing listens now: the attempt fails with an error and no open.
    rec.Clear();
    client->Connect();
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("error") == 1; }, 5));
    EXPECT_EQ(rec.Count("open"), 0);
    EXPECT_EQ(rec.Count("close"), 0) << "a connection that never opened does not close";

    // The recorder was cleared after the kill and no open followed, so ConnectAndOpen waits for
    // the first one from the new process.
    ASSERT_TRUE(server.Start(port)) << server.StderrText();
    ConnectAndOpen();
    client->Emit("req", kGuestLogin);
    EXPECT_TRUE(WaitRes("AppLunchDetails"));
}

TEST_F(SocketIoLive, RefusedHandshakeIsAnErrorUntilTheServerAcceptsAgain) {
    ASSERT_EQ(server.Admin("/admin/refuse", {{"seconds", 1}}), 200);
    client->Connect();
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("error") == 1; }, 5));
    EXPECT_EQ(rec.Count("open"), 0);
    // Outlasts the one-second refusal, which began before the first attempt, so the next handshake
    // is accepted.
    PollFor(*client, 1.1);
    ConnectAndOpen();
}

TEST_F(SocketIoLive, LocalCloseIsReportedAndTheServerSeesTheSocketLeave) {
    ConnectAndOpen();
    client->Connect();  // already open: nothing happens
    PollFor(*client, 0.1);
    EXPECT_EQ(rec.Count("open"), 1);

    // Emptied by hand to show that Close and its report do not depend on the session id.
    client->sid.clear();
    client->Close();
    EXPECT_EQ(rec.Count("close"), 0) << "reported from Poll, not from inside Close";
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 5));
    std::string state;
    ASSERT_TRUE(PollUntil(
        *client,
        [&] {
            // Asks the server for its connections on each turn while the client keeps being
            // polled, so the closing exchange can finish on both sides.
            server.Admin("/admin/state", Json::object(), &state);
            // Parsing with exceptions off turns an empty or broken body into a value that is not
            // an object, so the condition is false and the poll tries again.
            auto j = Json::parse(state, nullptr, false);
            return j.is_object() && j["connections"].empty();
        },
        5))
        << state;
    client->Close();  // nothing open: no second report
    PollFor(*client, 0.1);
    EXPECT_EQ(rec.Count("close"), 1);

    ConnectAndOpen();
    client->Emit("req", kGuestLogin);
    EXPECT_TRUE(WaitRes("AppLunchDetails"));
}

TEST_F(SocketIoLive, NothingOfAConnectionIsDeliveredAfterAHandlerClosedIt) {
    ConnectAndOpen();
    int resSeen = 0;
    // Runs next to the recorder's own "res" handler and closes the client from inside event
    // delivery, at the first event.
    client->On("res", [&](const jv::Doc&) {
        if (++resSeen == 1) client->Close();
    });
    // The client is not polled during these calls, so events can pile up before the handler first
    // runs. None of those still waiting may be delivered after its Close.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(AdminEmitRes({{"en", "BURST"}, {"i", i}}), 200);
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 5));
    PollFor(*client, 0.3);
    EXPECT_EQ(resSeen, 1);
    ASSERT_EQ(rec.entries.back().event, "close");
}

// Close comes before any Poll, so the attempt is still pending. An attempt given up locally ends
// in "close", unlike one that fails by itself, which ends in "error".
TEST_F(SocketIoLive, CloseWhileConnectingReportsCloseAndNoOpen) {
    client->Connect();
    client->Close();
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 5));
    PollFor(*client, 0.3);
    EXPECT_EQ(rec.Count("open"), 0);
    EXPECT_EQ(rec.Count("error"), 0);
}

// A peer that accepts TCP and then says nothing.
TEST(SocketIoTimeouts, SilentPeerTimesOutWithAnError) {
    // The error is expected, so the log is silenced for the length of the test and switched on
    // again at its end.
    tv::log::SetQuiet(true);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The kernel completes TCP connections for a listening socket even though accept is not called
    // here. The client therefore connects, but its WebSocket request gets no reply.
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    // The port was left at 0 for the system to choose; this reads back the chosen one for the
    // address below.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);

    auto client = tv::net::MakeBeastSocketIo();
    Recorder rec;
    rec.Attach(*client, kEvents);
    client->connectTimeout = 0.5;
    client->url = "ws://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/socket.io/?EIO=4&transport=websocket";
    client->SetUpWS();
    client->Connect();
    EXPECT_TRUE(PollUntil(
        *client, [&] { return rec.Count("error") == 1; }, 5));
    EXPECT_EQ(rec.Count("open"), 0);
    close(fd);
    tv::log::SetQuiet(false);
}

TEST(SocketIoAddress, BadAddressIsAnErrorNotACrash) {
    tv::log::SetQuiet(true);
    auto client = tv::net::MakeBeastSocketIo();
    Recorder rec;
    rec.Attach(*client, kEvents);
    client->url = "not a url";
    client->SetUpWS();
    client->Connect();
    // One Poll is enough: an unusable address is reported without waiting for the network.
    client->Poll();
    EXPECT_EQ(rec.Count("error"), 1);
    tv::log::SetQuiet(false);
}

// A bare Engine.IO peer (eio_stub_server.js) for what the dev server does not do.
class SocketIoStubPeer : public ::testing::Test {
protected:
    // Called by each test in place of SetUp, because the stub's mode is a script argument.
    // Settings such as connectTimeout must be changed after it, since the client is created here.
    void Start(const std::string& mode) {
        stub = std::make_unique<DevServer>(DevServer::Script("eio_stub_server.js", {mode}));
        ASSERT_TRUE(stub->Start()) << stub->StderrText();
        client = tv::net::MakeBeastSocketIo();
        rec.Attach(*client, kEvents);
        client->url = stub->SocketUrl();
        client->SetUpWS();
        tv::log::SetQuiet(true);
    }
    // Runs even when an ASSERT ends the test early, so later tests log again.
    void TearDown() override { tv::log::SetQuiet(false); }

    // A pointer, since the server can only be built once the mode is known and DevServer cannot be
    // assigned.
    std::unique_ptr<DevServer> stub;
    std::unique_ptr<tv::net::SocketIoClient> client;
    Recorder rec;
};

TEST_F(SocketIoStubPeer, ServerThatStopsPingingIsClosedAfterIntervalPlusTimeout) {
    Start("silent-after-open");  // pingInterval 200 ms, pingTimeout 100 ms
    client->Connect();
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("open") == 1; }, 5));
    // The limit is 200 + 100 = 300 ms after the last sign of life; 3 s leaves room for a slow
    // machine. The connection had opened, so its end is a "close" and not an "error".
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 3));
    EXPECT_EQ(rec.Count("error"), 0);
}

TEST_F(SocketIoStubPeer, MissingOpenPacketTimesOutAsAnError) {
    Start("no-open");
    // Counts for the whole way to "open": the stub answers the connection but withholds the open
    // packet, and this wait must end too.
    client->connectTimeout = 0.5;
    client->Connect();
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("error") == 1; }, 5));
    EXPECT_EQ(rec.Count("open"), 0);
    EXPECT_EQ(rec.Count("close"), 0);
}

TEST_F(SocketIoStubPeer, BinaryFramesAreDroppedAndTheConnectionStaysUp) {
    Start("binary");
    client->Connect();
    // The stub sends this "res" as a marker, so by then the client has got past the binary frames.
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Res("AFTER_BINARY") != nullptr; }, 5));
    PollFor(*client, 0.6);  // several ping rounds
    EXPECT_EQ(rec.Count("close"), 0);
    EXPECT_EQ(rec.Count("error"), 0);
    EXPECT_EQ(rec.Count("res"), 1);
}

// Pings are answered with their bytes, fragments joined around the pings
// between them, and a close from the server is answered with its code.
TEST_F(SocketIoStubPeer, WebSocketFragmentsPingsAndClosesAreAnswered) {
    Start("websocket");
    client->Connect();
    std::vector<std::string> echoes;
    // The condition for the poll. Each "PONG" event reports the bytes of one pong the stub
    // received. The list is rebuilt from all entries on each call, so clearing it first keeps a
    // pong from being counted twice.
    auto collect = [&] {
        echoes.clear();
        for (const auto& e : rec.entries)
            if (e.event == "res" && e.payload.value("en", "") == "PONG") echoes.push_back(e.payload.value("echo", ""));
        return echoes.size() == 2 && rec.Res("BIG") != nullptr;
    };
    ASSERT_TRUE(PollUntil(*client, collect, 5)) << stub->StderrText();
    EXPECT_EQ(echoes, (std::vector<std::string>{"are you there", "between fragments"}));
    // Not part of the wait above, so it must have arrived by the time both pongs and "BIG" are in.
    ASSERT_NE(rec.Res("FRAGMENTED"), nullptr);
    EXPECT_EQ((*rec.Res("FRAGMENTED"))["n"], 3);
    // 300,000 characters do not fit a 16-bit WebSocket length, which ends at 65,535, so the long
    // form or several frames are needed.
    EXPECT_EQ((*rec.Res("BIG"))["pad"].get<std::string>().size(), 300000u);

    client->Emit("close_me", nullptr);
    ASSERT_TRUE(PollUntil(
        *client, [&] { return rec.Count("close") == 1; }, 5));
    EXPECT_EQ(rec.Count("error"), 0);
    // Polling goes on after "close" is reported, because the stub writes this line once the
    // client's close reply has reached it.
    EXPECT_TRUE(PollUntil(
        *client, [&] { return stub->StderrText().find("peer closed: 4001") != std::string::npos; }, 5))
        << stub->StderrText();
}

// wss with certificates made for the test: a private CA, a server
// certificate for 127.0.0.1 and one for "localhost" only.
class SocketIoTls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = tv::nettest::MakeTempDir("tavorin-tls-");
        std::string d = dir;
        std::string script = "set -e; cd '" + d +
                             "'; "
                             "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
                             "  -subj '/CN=Tavorin Test CA' -addext basicConstraints=critical,CA:TRUE "
                             "  -addext keyUsage=critical,keyCertSign,cRLSign; "
                             "for n in ip:IP:127.0.0.1 name:DNS:localhost; do "
                             "  f=${n%%:*}; san=${n#*:}; "
                             "  openssl req -newkey rsa:2048 -nodes -keyout $f.key -out $f.csr -subj /CN=tavorin-test; "
                             "  printf 'subjectAltName=%s\\nextendedKeyUsage=serverAuth\\n' $san > $f.ext; "
                             "  openssl x509 -req -in $f.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                             "    -extfile $f.ext -out $f.pem; "
                             "done";
        // The parentheses put all output into one log, and the exit status decides `ok`, which
        // SetUp checks before each test.
        ok = std::system(("(" + script + ") >" + d + "/openssl.log 2>&1").c_str()) == 0;
    }
    static void TearDownTestSuite() { tv::nettest::RemoveTree(dir); }

    void SetUp() override { ASSERT_TRUE(ok) << "openssl failed, see " << dir << "/openssl.log"; }

    // `cert` is the base name of a pair made above, "ip" or "name". EXPECT is used because ASSERT
    // cannot return from a function with a result.
    std::unique_ptr<DevServer> StartServer(const std::string& cert) {
        auto s = std::make_unique<DevServer>(
            std::vector<std::string>{"--tls-cert", dir + "/" + cert + ".pem", "--tls-key", dir + "/" + cert + ".key"});
        EXPECT_TRUE(s->Start()) << s->StderrText();
        return s;
    }

    // Connects and returns "open" or "error", whichever came.
    std::string Attempt(const std::string& url, tv::net::TlsOptions tls) {
        auto client = tv::net::MakeBeastSocketIo(std::move(tls));
        Recorder rec;
        rec.Attach(*client, kEvents);
        client->url = url;
        client->SetUpWS();
        client->Connect();
        // The result is not needed: the counts below tell open, error and timeout apart.
        PollUntil(
            *client, [&] { return rec.Count("open") + rec.Count("error") > 0; }, 10);
        if (rec.Count("open")) {
            // An "open" alone could hide a link that carries no data, so a heartbeat has to make
            // the round trip first.
            client->Emit("hb", nullptr);
            if (!PollUntil(
                    *client, [&] { return rec.Count("hb") > 0; }, 5))
                return "open without answers";
            return "open";
        }
        return rec.Count("error") ? "error" : "nothing";
    }

    static inline std::string dir;
    static inline bool ok = false;
};

TEST_F(SocketIoTls, TestCaCertificateIsTrustedAndNamesAreChecked) {
    auto ipServer = StartServer("ip");
    auto nameServer = StartServer("name");
    std::string ca = dir + "/ca.pem";
    std::string ipUrl = ipServer->SocketUrl();
    // The same server as nameUrl, reached by its number. Only the host in the address differs, so
    // a different result comes from the name check.
    std::string nameAsIp = nameServer->SocketUrl();
    std::string nameUrl =
        "wss://localhost:" + std::to_string(nameServer->port()) + "/socket.io/?EIO=4&transport=websocket";
    ASSERT_EQ(ipUrl.rfind("wss://", 0), 0u);

    EXPECT_EQ(Attempt(ipUrl, {ca, true}), "open");
    EXPECT_EQ(Attempt(nameUrl, {ca, true}), "open") << "host name and SNI for a named server";

    tv::log::SetQuiet(true);
    EXPECT_EQ(Attempt(ipUrl, {}), "error") << "the test CA is not in the system trust store";
    EXPECT_EQ(Attempt(nameAsIp, {ca, true}), "error") << "a certificate for localhost does not cover 127.0.0.1";
    EXPECT_EQ(Attempt("ws://127.0.0.1:" + std::to_string(ipServer->port()) + "/socket.io/", {ca, true}), "error")
        << "plain ws against a TLS port";
    tv::log::SetQuiet(false);
}

}  // namespace
