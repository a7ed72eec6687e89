/*
 * Tests the Engine.IO and Socket.IO client protocol without a socket. A Session is given text
 * frames and a clock value and fills a list of actions (send, open, event, close, error) for the
 * transport to carry out, so every case is plain data in and data out. The order matters: Start,
 * then the open packet, then the namespace acknowledgement, and only after that are events
 * delivered. The remaining tests cover the JSON reader behind the frames, the encoders for
 * outgoing packets and the splitting of server addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/net/engineio.h"

namespace {

using tv::net::eio::Action;
using tv::net::eio::Actions;
using tv::net::eio::Session;
namespace eio = tv::net::eio;

constexpr const char* kOpenPacket =
    R"(0{"sid":"eio-1","upgrades":[],"pingInterval":1000,"pingTimeout":500,"maxPayload":1000000})";

class EngineIoSession : public ::testing::Test {
protected:
    // Many frames below are broken on purpose and would fill the test output with log lines. The
    // switch is global, so TearDown has to put it back for the tests that follow.
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }

    // Starts from an empty list each time, so the sizes checked by the tests belong to this one
    // frame. The frame arrives at the current value of now.
    Actions Feed(const std::string& frame) {
        Actions out;
        session.OnFrame(frame, now, out);
        return out;
    }
    // Moves the shared clock as well as ticking. A later Feed() therefore arrives at time t, which
    // is what the ping deadline tests build on.
    Actions TickAt(double t) {
        now = t;
        Actions out;
        session.Tick(now, out);
        return out;
    }
    // WebSocket up, open packet and namespace acknowledgement received.
    void OpenSession() {
        session.Start(now);
        ASSERT_EQ(Feed(kOpenPacket).size(), 1u);
        auto acked = Feed(R"(40{"sid":"nsp-1"})");
        ASSERT_EQ(acked.size(), 1u);
        ASSERT_EQ(acked[0].kind, Action::Kind::Open);
    }

    Session session;
    double now = 100;
};

// The open packet is answered with "40", the request to join the default namespace, but the
// session does not count as open yet. Events before the acknowledgement are dropped, and an
// acknowledgement without a sid does not complete the join.
TEST_F(EngineIoSession, OpenPacketJoinsTheNamespaceAndOpenWaitsForItsAcknowledgement) {
    session.Start(now);
    EXPECT_TRUE(Feed(R"(42["res",{"en":"EARLY"}])").empty()) << "no events before the open packet";

    auto joined = Feed(kOpenPacket);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].kind, Action::Kind::Send);
    EXPECT_EQ(joined[0].text, "40");
    EXPECT_EQ(session.sid(), "eio-1");
    EXPECT_DOUBLE_EQ(session.pingInterval(), 1.0);
    EXPECT_DOUBLE_EQ(session.pingTimeout(), 0.5);
    EXPECT_FALSE(session.IsOpen());

    EXPECT_TRUE(Feed(R"(42["res",{"en":"EARLY"}])").empty()) << "no events before the namespace is joined";
    EXPECT_TRUE(Feed("40").empty()) << "a v5 acknowledgement carries the namespace sid";

    auto acked = Feed(R"(40{"sid":"nsp-1"})");
    ASSERT_EQ(acked.size(), 1u);
    EXPECT_EQ(acked[0].kind, Action::Kind::Open);
    EXPECT_EQ(session.namespaceSid(), "nsp-1");
    EXPECT_TRUE(session.IsOpen());
}

// Packet 44 is a refused connect. It ends the session with an Error action, not a Close, and
// carries the server's message so that the reason is not lost.
TEST_F(EngineIoSession, RefusedNamespaceEndsWithAnError) {
    session.Start(now);
    Feed(kOpenPacket);
    auto out = Feed(R"(44{"message":"not authorized"})");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Action::Kind::Error);
    EXPECT_EQ(out[0].text, "namespace connect refused: not authorized");
    EXPECT_EQ(session.state(), Session::State::Ended);
}

// The sid must be text and the ping values must be non-negative numbers; a number sent as text is
// refused too. A bad packet does not end the session: it stays in AwaitingOpen and a later valid
// packet is still accepted.
TEST_F(EngineIoSession, InvalidOpenPacketsAreIgnoredUntilAValidOneArrives) {
    session.Start(now);
    for (const char* bad : {"0", "0{}", "0[]", R"(0{"sid":7,"pingInterval":1,"pingTimeout":1})",
                            R"(0{"sid":"x","pingInterval":"25000","pingTimeout":1})",
                            R"(0{"sid":"x","pingInterval":-1,"pingTimeout":1})"}) {
        EXPECT_TRUE(Feed(bad).empty()) << bad;
        EXPECT_EQ(session.state(), Session::State::AwaitingOpen) << bad;
    }
    EXPECT_EQ(Feed(kOpenPacket).size(), 1u);
}

TEST_F(EngineIoSession, PingIsAnsweredWithPongAndPushesTheDeadline) {
    OpenSession();
    // pingInterval 1 s + pingTimeout 0.5 s
    EXPECT_TRUE(TickAt(101.4).empty());
    auto pong = Feed("2");
    ASSERT_EQ(pong.size(), 1u);
    EXPECT_EQ(pong[0].kind, Action::Kind::Send);
    EXPECT_EQ(pong[0].text, "3");
    EXPECT_TRUE(TickAt(102.8).empty()) << "the ping at 101.4 moved the deadline to 102.9";
    EXPECT_TRUE(session.IsOpen());
}

TEST_F(EngineIoSession, MissingPingClosesAfterIntervalPlusTimeout) {
    OpenSession();
    // The two ticks lie just before and just after the deadline of 101.5, which avoids relying on
    // exact equality of floating point times.
    EXPECT_TRUE(TickAt(101.49).empty());
    auto out = TickAt(101.51);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Action::Kind::Close);
    EXPECT_EQ(out[0].text, "ping timeout");
    EXPECT_EQ(session.state(), Session::State::Ended);
    EXPECT_TRUE(Feed("2").empty()) << "an ended session answers nothing";
    EXPECT_TRUE(TickAt(200).empty()) << "the timeout is reported once";
}

// The deadline runs from the open packet, not from the namespace acknowledgement. Without that, a
// server that never acknowledges would leave the client waiting for ever.
TEST_F(EngineIoSession, PingTimeoutAlsoAppliesWhileWaitingForTheNamespace) {
    session.Start(now);
    Feed(kOpenPacket);
    auto out = TickAt(102);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Action::Kind::Close);
}

TEST_F(EngineIoSession, ServerCloseAndNamespaceDisconnectEndTheSession) {
    // The three frames are an Engine.IO close, a namespace disconnect, and the same disconnect
    // with the default namespace written out. Each round opens the session again, because the
    // frame before it ended it.
    for (const char* frame : {"1", "41", "41/,"}) {
        OpenSession();
        auto out = Feed(frame);
        ASSERT_EQ(out.size(), 1u) << frame;
        EXPECT_EQ(out[0].kind, Action::Kind::Close) << frame;
        EXPECT_EQ(session.state(), Session::State::Ended) << frame;
    }
    OpenSession();
    EXPECT_TRUE(Feed("41/admin,").empty()) << "another namespace leaving is not ours";
    EXPECT_TRUE(Feed("6").empty()) << "noop";
    EXPECT_TRUE(session.IsOpen());
}

// For "res" the payload must come out as an object, whether it was sent as one or as text holding
// JSON. For "hb" a missing argument becomes null and text stays text. Extra arguments, an
// acknowledgement id such as 17 and an explicit default namespace do not change the result.
TEST_F(EngineIoSession, EventsAreDeliveredWithTheirPayload) {
    struct Case {
        const char* frame;
        const char* event;
        const char* payload;  // JSON
    };
    const Case cases[] = {
        {R"(42["res",{"en":"A","data":{"x":1}}])", "res", R"({"en":"A","data":{"x":1}})"},
        {R"(42["res","{\"en\":\"A\",\"err\":false}"])", "res", R"({"en":"A","err":false})"},
        {R"(42["res",{"en":"A"},"ignored"])", "res", R"({"en":"A"})"},
        {R"(4217["res",{"en":"A"}])", "res", R"({"en":"A"})"},
        {R"(42/,["res",{"en":"A"}])", "res", R"({"en":"A"})"},
        {R"(42["hb",null])", "hb", "null"},
        {R"(42["hb"])", "hb", "null"},
        {R"(42["hb",{"en":"hb"}])", "hb", R"({"en":"hb"})"},
        {R"(42["hb","pong"])", "hb", R"("pong")"},
        {R"(42["res",{"msg":"caf\u00e9 \"q\""}])", "res", R"({"msg":"café \"q\""})"},
    };
    OpenSession();
    for (const auto& c : cases) {
        auto out = Feed(c.frame);
        ASSERT_EQ(out.size(), 1u) << c.frame;
        EXPECT_EQ(out[0].kind, Action::Kind::Event) << c.frame;
        EXPECT_EQ(out[0].text, c.event) << c.frame;
        // Comparing parsed trees keeps spacing and the way characters were escaped out of the
        // result.
        EXPECT_EQ(out[0].payload.Tree(), Json::parse(c.payload)) << c.frame;
    }
}

TEST_F(EngineIoSession, MalformedFramesAreDroppedAndTheSessionStaysOpen) {
    // 200000 open brackets would exhaust the stack of a reader that recursed without a limit, so
    // the depth has to be checked while reading and not afterwards. The next string sends nesting
    // through the text form of the argument, which is parsed in a second pass.
    std::string deep = R"(42["res",)" + std::string(200000, '[') + std::string(200000, ']') + "]";
    std::string deepInString = R"(42["res",")" + std::string(100, '[') + R"("])";
    // The data text alone is already kMaxFrameBytes long, so with the envelope around it the frame
    // is over the limit.
    std::string huge = R"(42["res",{"en":"BIG","data":")" + std::string(eio::kMaxFrameBytes, 'x') + R"("}])";
    // Appending a char keeps the zero byte inside the std::string. A C string would end there and
    // the test would send a valid frame.
    std::string withNul = std::string(R"(42["res",{"en":"A"}])") + '\0';
    // The list mixes unknown packet types, cut or trailing JSON, "res" payloads that are not
    // objects, invalid UTF-8, a foreign namespace, and acknowledgement and binary packets. The
    // second acknowledgement and the second open packet are well formed but come too late, so they
    // must not restart the handshake or replace the session.
    const std::vector<std::string> frames = {
        "",
        "9",
        "x42[\"res\",{}]",
        "3",
        "4",
        "4x",
        "49[]",
        "42",
        "42[",
        R"(42["res",{"en":"A"})",
        R"(42["res",{"en":"A"}]])",
        "42{}",
        "42[]",
        R"(42[1,{"en":"A"}])",
        R"(42["res"])",
        R"(42["res",5])",
        R"(42["res",null])",
        R"(42["res",[{"en":"A"}]])",
        R"(42["res","not json"])",
        R"(42["res","[1,2]"])",
        R"(42["res","{\"en\":"])",
        "42[\"res\",{\"en\":\"\xff\xfe\"}]",
        R"(42/admin,["res",{"en":"A"}])",
        R"(42/admin)",
        "4212345678901234567890[\"res\",{}]",
        R"(43[{"en":"A"}])",
        R"(451-["res",{"_placeholder":true,"num":0}])",
        R"(40{"sid":"again"})",
        kOpenPacket,
        deep,
        deepInString,
        huge,
        withNul,
    };
    OpenSession();
    for (const auto& f : frames) {
        // Cutting the text to 60 characters keeps a failure message readable, since some frames
        // are hundreds of thousands of characters long.
        EXPECT_TRUE(Feed(f).empty()) << f.substr(0, 60);
        EXPECT_TRUE(session.IsOpen()) << f.substr(0, 60);
    }
    // Shows that the dropped frames left nothing behind that would disturb the next valid one.
    auto after = Feed(R"(42["res",{"en":"STILL_HERE"}])");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].payload.Tree()["en"], "STILL_HERE");
}

TEST_F(EngineIoSession, NestingUpToTheLimitIsAccepted) {
    OpenSession();
    // The array of arguments and the object are two levels already.
    int inner = eio::kMaxJsonDepth - 2;
    // The inner brackets plus the two outer levels make exactly kMaxJsonDepth, which must pass.
    // The second frame adds one more pair around them and goes one level over.
    std::string nested = std::string(inner, '[') + std::string(inner, ']');
    auto out = Feed(R"(42["res",{"v":)" + nested + "}]");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Action::Kind::Event);
    EXPECT_TRUE(Feed(R"(42["res",{"v":[)" + nested + "]}]").empty()) << "one level more is refused";
}

// The reader that parses every frame must build exactly what nlohmann
// builds from the same text, and refuse what it refuses.
TEST(EngineIoJson, ReaderAgreesWithNlohmannOnTrickyText) {
    // The integers sit on the edges of the 64-bit types: the largest unsigned and the smallest
    // signed value stay integers, and one step beyond becomes floating point. Too small a number
    // such as 1e-400 is accepted, while 1e400 is refused as out of range. A repeated key keeps its
    // last value. Among the refused texts are unpaired surrogates, a raw tab inside a string, and
    // UTF-8 that is overlong, cut short or above the last code point.
    const char* texts[] = {
        R"( {"a" : [1, -2, 3.5, -0, -0.0, 1e2, 1E-2, 0.000001]} )",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e-400",
        "4e-320",
        R"("\u00e9\ud83d\ude00\n\t\"\\\/\b\f\r")",
        "\"caf\xc3\xa9 \xe0\xa4\xa8 \xf0\x9f\x98\x80\"",
        R"({"k":1,"k":2,"j":3})",
        "[[],{},[[]],\"\"]",
        "true",
        " null ",
        // refused
        "1e400",
        "-1e309",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "0x10",
        "NaN",
        "[1,]",
        "{\"a\":1,}",
        "[1 2]",
        "{\"a\" 1}",
        "{a:1}",
        "'x'",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"a\tb\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\xff\"",
        "tru",
        "nul",
        "[",
        "]",
        "{}}",
        "1 2",
        "",
        "   ",
    };
    for (const char* t : texts) {
        // With exceptions off, nlohmann returns a discarded value for bad text, so valid and
        // invalid texts can share one loop.
        Json ref = Json::parse(t, nullptr, /*allow_exceptions=*/false);
        auto ours = eio::ParseJson(t);
        if (ref.is_discarded()) {
            EXPECT_FALSE(ours.has_value()) << t;
        } else {
            ASSERT_TRUE(ours.has_value()) << t;
            EXPECT_EQ(ours->dump(), ref.dump()) << t;
            // The printed text is not enough, because a signed and an unsigned integer of the same
            // value print alike but have different types.
            EXPECT_EQ(ours->type(), ref.type()) << t;
        }
    }
}

// An event is "42" followed by a JSON array of name and payload. The payload stays an object and
// is not wrapped in text, and quotes or line breaks in the name or payload are escaped as JSON
// requires.
TEST(EngineIoEncode, EventsGoOutAsRawJsonArguments) {
    EXPECT_EQ(eio::EncodeEvent("req", Json::parse(R"({"en":"PLAY_AS_GUEST","data":{"device_id":"d"}})")),
              R"(42["req",{"en":"PLAY_AS_GUEST","data":{"device_id":"d"}}])");
    EXPECT_EQ(eio::EncodeEvent("hb", nullptr), R"(42["hb",null])");
    EXPECT_EQ(eio::EncodeEvent("a\"b", "x\n"), R"(42["a\"b","x\n"])");
    EXPECT_EQ(eio::EncodeConnect(), "40");
    EXPECT_EQ(eio::EncodePong(), "3");
}

TEST(EngineIoEncode, WhatWeSendDecodesToTheSameEvent) {
    tv::log::SetQuiet(true);
    Session s;
    Actions out;
    s.Start(0);
    s.OnFrame(kOpenPacket, 0, out);
    s.OnFrame(R"(40{"sid":"n"})", 0, out);
    Json payload = Json::parse(R"({"en":"X","data":{"list":[1,2.5,"three",{"k":true}],"uni":"नमस्ते"}})");
    // The two handshake frames above also wrote to this list, so it is emptied to make the count
    // below cover the event alone.
    out.clear();
    s.OnFrame(eio::EncodeEvent("res", payload), 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].payload.Tree(), payload);
    tv::log::SetQuiet(false);
}

// The host is kept without IPv6 brackets, while the Host header has them and leaves out a default
// port: 443 for wss, 80 for http. A missing path becomes /socket.io/, and the EIO and transport
// parameters are added only if absent, after existing ones such as token=a. A fragment is cut off,
// because it is never sent to a server.
TEST(EngineIoUrl, AddressesAreSplitForTheTransport) {
    // The default values let the refused addresses be listed with only the text and false.
    struct Case {
        const char* url;
        bool ok;
        bool secure = false;
        const char* host = "";
        const char* port = "";
        const char* target = "";
        const char* hostHeader = "";
    };
    // Valid ports run from 1 to 65535, so 0 and 65536 are the nearest refused values. Spaces and
    // line breaks are refused because the target is placed in an HTTP request line, where they
    // would end it early or start another header.
    const Case cases[] = {
        {"ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket", true, false, "127.0.0.1", "3000",
         "/socket.io/?EIO=4&transport=websocket", "127.0.0.1:3000"},
        {"wss://games.example.com/socket.io/?EIO=4&transport=websocket", true, true, "games.example.com", "443",
         "/socket.io/?EIO=4&transport=websocket", "games.example.com"},
        {"ws://host:3000", true, false, "host", "3000", "/socket.io/?EIO=4&transport=websocket", "host:3000"},
        {"http://host:80/", true, false, "host", "80", "/socket.io/?EIO=4&transport=websocket", "host"},
        {"HTTPS://host:8443/socket.io/?token=a", true, true, "host", "8443",
         "/socket.io/?token=a&EIO=4&transport=websocket", "host:8443"},
        {"ws://[::1]:3000/socket.io/", true, false, "::1", "3000", "/socket.io/?EIO=4&transport=websocket",
         "[::1]:3000"},
        {"ws://host:3000/socket.io/?EIO=4&transport=websocket#frag", true, false, "host", "3000",
         "/socket.io/?EIO=4&transport=websocket", "host:3000"},
        {"", false},
        {"127.0.0.1:3000", false},
        {"ftp://host/", false},
        {"ws://:3000/", false},
        {"ws://host:0/", false},
        {"ws://host:65536/", false},
        {"ws://host:30a0/", false},
        {"ws://user:pw@host/", false},
        {"ws://[::1/", false},
        {"ws://ho st/", false},
        {"ws://host/a b", false},
        {"ws://host/a\r\nX-Injected: 1", false},
    };
    for (const auto& c : cases) {
        auto ep = eio::ParseUrl(c.url);
        ASSERT_EQ(ep.has_value(), c.ok) << c.url;
        // A refused address has no endpoint, so the field checks below must be skipped.
        if (!c.ok) continue;
        EXPECT_EQ(ep->secure, c.secure) << c.url;
        EXPECT_EQ(ep->host, c.host) << c.url;
        EXPECT_EQ(ep->port, c.port) << c.url;
        EXPECT_EQ(ep->target, c.target) << c.url;
        EXPECT_EQ(ep->hostHeader, c.hostHeader) << c.url;
    }
}

}  // namespace
