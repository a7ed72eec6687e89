// What a player is told while the connection is gone and after it comes
// back: the reconnecting strip over any scene, the splash when the server
// cannot be reached, and the toast after a login again that took them out of
// a table or settled a round they had a stake in.
#include <gtest/gtest.h>

#include "session/discovery.h"
#include "ui/connection_notices.h"
#include "ui/labels.h"
#include "unit/lobby/lobby_fixture.h"
#include "unit/session/login_fixture.h"

namespace {

struct NoticeFixture : tvtest::LoginFixture {
    NoticeFixture() {
        labels::SetAssetDir(lobbytest::SourceAssets());
        connection_ui::Build(*rt->scenes.Persistent());
        strip = rt->scenes.Persistent()->Find("ReconnectStrip");
    }
    ~NoticeFixture() override { labels::SetAssetDir("assets"); }

    // A guest logged in and at the lobby.
    void LoggedIn() {
        prefs.SetString("Last_Login_User", "guest");
        Open();
        Login();
    }
    void Login(const std::string& extra = "") {
        Res(R"({"en":"AppLunchDetails","err":false,"msg":"","data":{"_id":"u1","user_name":"Guest1","chips":"1000",
              "id":"100001","user_type":"guest")" +
            extra + "}}");
        Frame();
    }
    void Recovered(const std::string& rounds) {
        Res(R"({"en":"UPDATED_WALLET","err":false,"msg":"","data":{"chips":1180,"total_wallet":1180,"recovered":)" +
            rounds + "}}");
    }
    bool StripShown() const { return strip->IsOpen(); }
    std::string StripText() { return strip->Find("TxtReconnecting")->Txt().text; }

    tv::Node* strip = nullptr;
};

TEST(ReconnectStrip, ShowsAfterASecondAndAHalfDownWithTheAttemptAndGoesWhenTheLinkIsBack) {
    NoticeFixture f;
    f.LoggedIn();
    ASSERT_EQ(f.Scene(), "Dashboard");
    EXPECT_FALSE(f.StripShown());

    f.sock->Fire("close");
    f.Advance(1.4);
    EXPECT_FALSE(f.StripShown());
    f.Advance(0.2);
    ASSERT_TRUE(f.StripShown());
    EXPECT_EQ(f.StripText(), "Connection lost. Reconnecting\xE2\x80\xA6 (attempt 1)");
    // It takes no taps: the lobby under it stays usable.
    const tv::Vec2 at = f.strip->WorldPosition();
    tv::Node* hit = f.rt->input.HitTest(at, f.rt->Roots());
    for (tv::Node* n = hit; n; n = n->parent) EXPECT_NE(n, f.strip);

    // Each failed attempt is followed by another, counted on the strip.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        f.Advance(2.1);  // the reconnect watcher's round
        f.sock->Fire("error");
        f.sock->Fire("close");
        f.Advance(2.1);
        EXPECT_EQ(f.handler->connectAttempts, attempt);
        EXPECT_EQ(f.StripText(), "Connection lost. Reconnecting\xE2\x80\xA6 (attempt " + std::to_string(attempt) + ")");
    }
    // In the player's language.
    f.prefs.SetInt("LNG", 3);
    f.Frame();
    EXPECT_EQ(f.StripText(), "সংযোগ বিচ্ছিন্ন। আবার সংযোগ করা হচ্ছে… (চেষ্টা 3)");

    f.sock->Fire("open");
    f.Frame();
    EXPECT_FALSE(f.StripShown());
    EXPECT_EQ(f.handler->connectAttempts, 0);
}

TEST(ReconnectStrip, ABlipAnOtherLoginAndTheFirstConnectionShowNothing) {
    NoticeFixture f;
    // Before the first open the splash speaks, not the strip.
    f.handler->Create();
    f.Advance(2.05);
    f.sock->Fire("error");
    f.sock->Fire("close");
    f.Advance(3);
    EXPECT_FALSE(f.StripShown());

    f.prefs.SetString("Last_Login_User", "guest");
    f.sock->Fire("open");
    f.Frame();
    f.Login();
    // A blip that the reconnect mends within the second and a half.
    f.sock->Fire("close");
    for (int i = 0; i < 60; ++i) {
        f.Advance(1.0 / 60);
        EXPECT_FALSE(f.StripShown());
    }
    f.sock->Fire("open");
    f.Advance(3);
    EXPECT_FALSE(f.StripShown());
    // "OSR" marks the state closed but the link is up.
    f.Res(R"({"en":"OSR","data":{},"err":false,"msg":""})");
    f.Advance(5);
    EXPECT_EQ(f.Scene(), "Login");
    EXPECT_FALSE(f.StripShown());
}

TEST(SplashStatus, SaysTheServerCannotBeReachedAfterThreeFailedAttemptsAndKeepsTrying) {
    NoticeFixture f;
    ASSERT_EQ(f.Scene(), "Splace");
    auto status = [&] { return f.rt->scenes.Find("TxtStatus")->Txt().text; };
    f.Frame();
    EXPECT_EQ(status(), "Connecting to the tables\xE2\x80\xA6");

    // Discovery finds nobody answering.
    f.config->connectionTyp = "ChooseServer";
    tv::Sched().Start(f.config, discovery::Run(f.config), "discovery");
    for (int failed = 1; failed <= 5; ++failed) {
        ASSERT_TRUE(f.http.Fail("chooseServer", "Couldn't connect to server"));
        f.Frame();
        if (failed < 3) {
            EXPECT_EQ(status(), "Connecting to the tables\xE2\x80\xA6") << failed;
        }
        f.Advance(1.05);  // the next question goes out
    }
    EXPECT_EQ(status(), "The server cannot be reached. Still trying\xE2\x80\xA6 (attempt 6)");
    f.prefs.SetInt("LNG", 5);
    f.Frame();
    EXPECT_EQ(status(), labels::Fill(*labels::Text("Connection", "Txt_Splash_Unreachable", 5), "n", "6"));
    f.prefs.SetInt("LNG", 0);

    // The server answers discovery, but its socket refuses: those attempts
    // count on, and the splash keeps saying so.
    ASSERT_TRUE(f.http.Answer("chooseServer", 200,
                              R"({"SOCKET_URL":{"host":"127.0.0.1","port":3000},
                                  "config":{"BASE_URL":"http://127.0.0.1:3000/","S3_URL":"http://127.0.0.1:3000/files/"}})"));
    f.Advance(2.05);
    ASSERT_EQ(f.sock->connects, 1);
    f.sock->Fire("error");
    f.sock->Fire("close");
    f.Advance(2.1);
    EXPECT_EQ(f.sock->connects, 2);
    EXPECT_EQ(status(), "The server cannot be reached. Still trying\xE2\x80\xA6 (attempt 8)");
}

struct ReloginCase {
    const char* what;
    const char* scene;      // where the player is when the link goes
    const char* loginData;  // extra fields of the login answer
    const char* recovered;  // the push after it; "" for none
    const char* message;    // the toast; "" for none
};

TEST(ReloginNotice, ThePlayerIsToldWhatTheLoginAgainChanged) {
    const ReloginCase cases[] = {
        {"taken out of the table, the stake refunded", "DragonTiger", "",
         R"([{"game_type":"dragon_tiger","game_id":"DT100004","kind":"refund","amount":180,"bet":180}])",
         "The connection was lost, so you left Dragon Tiger.\n"
         "Dragon Tiger round DT100004: your stake of 180.00 was refunded."},
        {"put back at the same table", "DragonTiger", R"(,"rejoin":true,"game_type":"dragon_tiger")", "", ""},
        {"taken out of the table, nothing staked", "DragonTiger", "", "",
         "The connection was lost, so you left Dragon Tiger."},
        {"in the lobby, a round settled with a win", "Dashboard", "",
         R"([{"game_type":"dragon_tiger","game_id":"2f0c9d1e4b7a11efa1b2c3d4","kind":"settle","amount":"515.5","bet":180}])",
         "Dragon Tiger round \xE2\x80\xA6"
         "a1b2c3d4 was settled: 515.50 credited."},
        {"in the lobby, two rounds, one lost, one unreadable", "Dashboard", "",
         R"([{"game_type":"dragon_tiger","game_id":7,"kind":"settle","amount":0,"bet":"50"},
             {"game_type":"dragon_tiger","kind":"refund","amount":10},
             {"game_type":"roulette","game_id":"R9","kind":"refund","amount":20}])",
         "Dragon Tiger round 7 was settled: your stake of 50.00 was lost.\n"
         "Roulette round R9: your stake of 20.00 was refunded."},
    };
    for (const ReloginCase& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeFixture f;
        f.LoggedIn();
        f.Goto(c.scene);
        f.sock->Fire("close");
        f.Advance(2.1);
        f.sock->Fire("open");
        f.Frame();
        ASSERT_EQ(f.Sent("PLAY_AS_GUEST").size(), 2u);
        f.Login(c.loginData);
        if (*c.recovered) f.Recovered(c.recovered);
        f.Advance(ConnectionNotices::kGatherSeconds + 0.05);
        if (!*c.message) {
            EXPECT_FALSE(f.ToastOpen()) << f.ToastMsg();
            continue;
        }
        ASSERT_TRUE(f.ToastOpen());
        EXPECT_EQ(f.ToastHeader(), "BACK ONLINE");
        EXPECT_EQ(f.ToastMsg(), c.message);
        // Long enough to read.
        f.Advance(5);
        EXPECT_TRUE(f.ToastOpen());
        f.Advance(1.1);
        EXPECT_FALSE(f.ToastOpen());
    }
}

TEST(ReloginNotice, IsWrittenInThePlayersLanguage) {
    NoticeFixture f;
    f.prefs.SetInt("LNG", 2);
    f.LoggedIn();
    f.Goto("DragonTiger");
    f.sock->Fire("close");
    f.Advance(2.1);
    f.sock->Fire("open");
    f.Frame();
    f.Login();
    f.Recovered(R"([{"game_type":"dragon_tiger","game_id":"DT1","kind":"refund","amount":40,"bet":40}])");
    f.Advance(ConnectionNotices::kGatherSeconds + 0.05);
    EXPECT_EQ(f.ToastHeader(), "دوبارہ آن لائن");
    EXPECT_EQ(f.ToastMsg(),
              "رابطہ ٹوٹنے کی وجہ سے آپ Dragon Tiger سے باہر ہو گئے۔\n"
              "Dragon Tiger راؤنڈ DT1: آپ کی 40.00 کی شرط واپس کر دی گئی۔");
}

}  // namespace
