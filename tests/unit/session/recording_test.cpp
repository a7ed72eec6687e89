// Recordings keep every socket event, the HTTP answers and the player's input
// with their times, and no secret; a replay gives them back at those times.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "session/recording.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

// The directory is named after the process id, so test processes running side by side do not meet.
// Two fixtures inside one process do get the same directory and the same file, which the replay
// test below relies on.
struct RecordingFixture : tvtest::Fixture {
    RecordingFixture() {
        dir = fs::temp_directory_path() / ("tavorin-rec-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "run.jsonl").string();
    }
    // With two fixtures alive the second destructor finds the directory already gone; remove_all
    // then returns zero and does not throw.
    ~RecordingFixture() override { fs::remove_all(dir); }
    // Reads through a stream of its own, so it sees only what has reached the file; call Flush on
    // the recorder first. A file that cannot be opened reads as an empty string.
    std::string File() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    std::string path;
};

tv::InputEvent Ev(tv::InputEvent::Kind k, tv::Vec2 p = {}, std::string text = {}) { return {k, p, std::move(text)}; }

TEST(Recording, KeepsEveryEventWithItsTimeAndNoSecret) {
    RecordingFixture f;
    recording::Recorder rec;
    ASSERT_TRUE(rec.Open(f.path, {{"seed", 5}}, nullptr));
    auto fakeSocket = std::make_unique<tvtest::FakeSocket>();
    // The raw pointer has to be taken before the move, which leaves fakeSocket empty. Through it
    // the test plays the server's side, while the client's side goes through the wrapper.
    tvtest::FakeSocket* rawSocket = fakeSocket.get();
    auto socket = recording::RecordSocket(std::move(fakeSocket), rec);
    auto fakeHttp = std::make_unique<tvtest::FakeHttp>();
    tvtest::FakeHttp* rawHttp = fakeHttp.get();
    auto http = recording::RecordHttp(std::move(fakeHttp), rec);
    Json heard;
    socket->On("res", [&](const jv::Doc& p) { heard = p.Tree(); });

    f.Advance(1.0);
    // The address is set on the wrapper, and Connect has to carry it to the wrapped socket before
    // connecting.
    socket->url = "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
    socket->Connect();
    EXPECT_EQ(rawSocket->url, socket->url);
    EXPECT_EQ(rawSocket->connects, 1);
    socket->Emit("req", {{"en", "PLAY_AS_MOBILE_NUMBER"},
                         {"data", {{"mobile_number", "9876543210"}, {"token_id", "eyJ-secret-token"}}}});
    ASSERT_EQ(rawSocket->emitted.size(), 1u);
    EXPECT_EQ(rawSocket->emitted[0].second["data"]["token_id"], "eyJ-secret-token");  // the server gets it whole
    // Fired on the inner socket and heard by the handler set on the wrapper: the client gets the
    // real code, only the file gets it masked.
    rawSocket->Fire("res", Json(R"({"en":"VERIFY_OTP","data":{"otp":"482913"}})"));
    EXPECT_EQ(heard, Json(R"({"en":"VERIFY_OTP","data":{"otp":"482913"}})"));

    tv::HttpRequest req;
    req.url = "http://127.0.0.1:3000/verify?code=EAAB-secret&fields=id";
    http->Send(tv::Owner::New(), std::move(req), [](const tv::HttpResponse&) {});
    ASSERT_TRUE(rawHttp->Answer("verify", 200, R"({"idToken":"id-secret","localId":"u1"})"));
    // The order matters: the move to 641 lies between down and up, the one to 700 comes after the
    // up. No other event has an x of 700, so the search for it below cannot hit by chance.
    rec.Input({Ev(tv::InputEvent::Kind::PointerDown, {640, 400}), Ev(tv::InputEvent::Kind::PointerMove, {641, 401}),
               Ev(tv::InputEvent::Kind::PointerUp, {642, 402}), Ev(tv::InputEvent::Kind::PointerMove, {700, 700}),
               Ev(tv::InputEvent::Kind::TextInput, {}, "917305")});
    rec.Screenshot("/tmp/table.png");
    rec.Flush();

    const std::string text = f.File();
    // Each secret takes another way in: an emitted payload, a received payload, a URL's query, an
    // HTTP answer's body and typed text.
    for (const char* secret : {"eyJ-secret-token", "482913", "EAAB-secret", "id-secret", "917305"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_NE(text.find(R"("seed":5)"), std::string::npos);
    // Only the token is masked. The mobile number stays readable, and the keys keep the order in
    // which they were sent.
    EXPECT_NE(
        text.find(
            R"("socket":"out","event":"req","payload":{"en":"PLAY_AS_MOBILE_NUMBER","data":{"mobile_number":"9876543210","token_id":"***"}})"),
        std::string::npos)
        << text;
    // Masking works per query parameter: the value of code goes, while fields=id after it is kept.
    EXPECT_NE(text.find(R"("url":"http://127.0.0.1:3000/verify?code=***&fields=id")"), std::string::npos);
    EXPECT_NE(text.find(R"("json":{"idToken":"***","localId":"u1"})"), std::string::npos);
    // The move with no finger down is not kept; what was typed is ***.
    EXPECT_NE(text.find(R"("input":"move","x":641.0,"y":401.0)"), std::string::npos);
    EXPECT_EQ(text.find(R"("x":700.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("input":"text","text":"***")"), std::string::npos);
    EXPECT_NE(text.find(R"(,"screenshot":"/tmp/table.png"})"), std::string::npos);
}

// The recorded times are 0.5 for "open", 1.0 for "res" and both requests, 1.5 for the two answers
// and 2.0 for the input, so the length is 2.0. The replay is then stepped to just before and just
// after these times.
TEST(Replay, GivesBackTheRecordingAtItsTimesAndTellsWhatTheClientSentDifferently) {
    RecordingFixture f;
    double last = 0;
    {
        // The recorder and its wrappers end with this block. Only the file and the end time in
        // last are passed on to the replay.
        recording::Recorder rec;
        ASSERT_TRUE(rec.Open(f.path, {{"server", "http://127.0.0.1:3000/"}}, nullptr));
        auto fakeSocket = std::make_unique<tvtest::FakeSocket>();
        tvtest::FakeSocket* rawSocket = fakeSocket.get();
        auto socket = recording::RecordSocket(std::move(fakeSocket), rec);
        auto fakeHttp = std::make_unique<tvtest::FakeHttp>();
        tvtest::FakeHttp* rawHttp = fakeHttp.get();
        auto http = recording::RecordHttp(std::move(fakeHttp), rec);
        socket->On("open", [](const jv::Doc&) {});
        socket->On("res", [](const jv::Doc&) {});
        f.Advance(0.5);
        rawSocket->Fire("open");
        f.Advance(0.5);
        rawSocket->Fire("res", Json{{"en", "AppLunchDetails"}, {"data", {{"chips", 1500.75}}}});
        socket->Emit("req", {{"en", "A"}});
        socket->Emit("req", {{"en", "B"}});
        // Both requests have the same URL, so the address alone cannot tell which answer belongs
        // to which; the order has to.
        for (int i = 0; i < 2; ++i) {
            tv::HttpRequest req;
            req.url = "http://127.0.0.1:3000/images/a.png";
            http->Send(tv::Owner::New(), std::move(req), [](const tv::HttpResponse&) {});
        }
        f.Advance(0.5);
        ASSERT_TRUE(rawHttp->Answer("a.png", 200, "first"));
        ASSERT_TRUE(rawHttp->Answer("a.png", 200, "second"));
        f.Advance(0.5);
        rec.Input({Ev(tv::InputEvent::Kind::PointerDown, {100, 200}), Ev(tv::InputEvent::Kind::PointerUp, {100, 200})});
        rec.Flush();
        last = f.rt->realTime;
    }

    RecordingFixture g;  // a fresh run, its clock at 0
    recording::Replay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(f.path, &error)) << error;
    EXPECT_EQ(replay.Start().value("server", ""), "http://127.0.0.1:3000/");
    EXPECT_DOUBLE_EQ(replay.Length(), last);
    auto socket = replay.MakeSocket();
    auto http = replay.MakeHttp();
    std::vector<std::string> heard;
    socket->On("open", [&](const jv::Doc&) { heard.push_back("open"); });
    socket->On("res", [&](const jv::Doc& p) { heard.push_back(p.Tree().dump()); });
    // The clock moves first and then both fakes are polled, as what has come due is handed out in
    // Poll. The calls below bring the clock to 0.4, 0.6, 1.1, 1.4 and 1.6.
    auto poll = [&](double seconds) {
        g.Advance(seconds);
        socket->Poll();
        http->Poll();
    };
    poll(0.4);
    EXPECT_TRUE(heard.empty());
    poll(0.2);
    ASSERT_EQ(heard.size(), 1u);
    poll(0.5);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], R"({"en":"AppLunchDetails","data":{"chips":1500.75}})");

    // The same requests, one of them sent and cancelled first as the
    // recorded run did: the answers go to the ones that waited for them.
    std::vector<std::string> bodies;
    auto ask = [&] {
        tv::HttpRequest req;
        req.url = "http://127.0.0.1:3000/images/a.png";
        return http->Send(tv::Owner::New(), std::move(req),
                          [&](const tv::HttpResponse& r) { bodies.push_back(r.text()); });
    };
    // A cancelled request uses up no answer: "first" goes to the second call of ask and "second"
    // to the third.
    http->Cancel(ask());
    ask();
    ask();
    ask();  // never answered in the recording: it waits
    poll(0.3);
    EXPECT_TRUE(bodies.empty());
    poll(0.2);
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second"}));
    // Four were asked, one was cancelled and two were answered, which leaves one.
    EXPECT_EQ(http->Pending(), 1u);

    socket->Emit("req", {{"en", "A"}});
    socket->Emit("req", {{"en", "C"}});
    socket->Emit("req", {{"en", "B"}});
    // The recording holds A, B and the client sends A, C, B. The extra C counts once, and B still
    // matches after it.
    EXPECT_EQ(replay.Divergences(), 1);

    std::vector<tv::InputEvent> input;
    // The time given is an inclusive limit: nothing is due at 1.9, and at exactly 2.0 both the
    // down and the up come out, in order.
    replay.Inputs(1.9, input);
    EXPECT_TRUE(input.empty());
    replay.Inputs(2.0, input);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].kind, tv::InputEvent::Kind::PointerDown);
    EXPECT_EQ(input[1].pos, (tv::Vec2{100, 200}));

    // This is the same file as f.path, so the recording is overwritten here, after its last use.
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(g.path) << "not a recording\n";
    EXPECT_FALSE(recording::Replay().Load(g.path, &error));
}

}  // namespace
