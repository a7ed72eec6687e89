/*
 * Drives the login from both ends: what the client does when the socket opens, and what it does
 * with the server's login answer. The first test writes a saved login into the preferences, opens
 * the fake socket and looks at the requests sent or the scene reached. The next two feed
 * AppLunchDetails answers straight to the receiver and check user data, preferences and scene. The
 * last one works the login screen through taps on its nodes.
 */
#include <gtest/gtest.h>

#include <string>

#include "login_fixture.h"
#include "lobby/login/login.h"

namespace {

using tvtest::LoginFixture;

// Any saved value other than "guest" or "mobile_number", including one stored as an int, leads to
// the login screen and sends no login request.
TEST(AutomaticLogin, SavedLoginDecidesWhatEveryOpenDoes) {
    struct Case {
        const char* name;
        std::function<void(tv::Prefs&)> saved;
        const char* sends;  // nullptr: the login screen is loaded
    };
    const Case cases[] = {
        {"nothing saved", [](tv::Prefs&) {}, nullptr},
        {"logged out", [](tv::Prefs& p) { p.SetString("Last_Login_User", "null"); }, nullptr},
        {"other type", [](tv::Prefs& p) { p.SetString("Last_Login_User", "facebook"); }, nullptr},
        {"not a text", [](tv::Prefs& p) { p.SetInt("Last_Login_User", 1); }, nullptr},
        {"guest", [](tv::Prefs& p) { p.SetString("Last_Login_User", "guest"); }, "PLAY_AS_GUEST"},
        {"mobile",
         [](tv::Prefs& p) {
             p.SetString("Last_Login_User", "mobile_number");
             p.SetString("mobile", "9876543210");
         },
         "PLAY_AS_MOBILE_NUMBER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case gives it its own session objects and socket, so requests of
        // an earlier case are not counted.
        LoginFixture f;
        c.saved(f.prefs);
        for (int open = 1; open <= 2; ++open) {  // a reconnection does the same again
            if (open == 1)
                f.Open();
            else {
                // The handler reconnects by itself after a close. The wait of 2.1 s lets its delay
                // run out before the fake server opens again.
                f.sock->Fire("close");
                f.Advance(2.1);
                f.sock->Fire("open");
                f.Frame();
            }
            // The open subscribers have run by now. A scene they asked for needs one more frame to
            // become the active one.
            f.Frame();
            if (!c.sends) {
                EXPECT_EQ(f.Scene(), "Login");
                EXPECT_TRUE(f.Sent("PLAY_AS_GUEST").empty());
                EXPECT_TRUE(f.Sent("PLAY_AS_MOBILE_NUMBER").empty());
                continue;
            }
            EXPECT_EQ(f.Scene(), "Splace");
            EXPECT_TRUE(f.Busy());
            auto sent = f.Sent(c.sends);
            // The count covers both connections: one request after the first open, two after the
            // reconnection. It is an ASSERT because back() below needs a list that is not empty.
            ASSERT_EQ(sent.size(), static_cast<size_t>(open));
            if (std::string(c.sends) == "PLAY_AS_MOBILE_NUMBER") {
                const Json& d = sent.back()["data"];
                EXPECT_EQ(d["mobile_number"], "9876543210");
                EXPECT_EQ(d["refferal_code"], "");
                EXPECT_EQ(d["token_id"], "");
            }
        }
    }
}

TEST(SessionStart, LoginAnswerFillsTheUserSavesTheLoginAndOpensTheLobby) {
    LoginFixture f;
    // The numbers and the yes/no value arrive as text here, so this also covers their conversion:
    // "1500.75" becomes 1500.75 and "True" becomes true. total_wallet differs from chips on
    // purpose of the check: Chips must come out as 1500.75, not 1700.
    f.Res(R"({"en":"AppLunchDetails","err":false,"msg":"Login successful","data":{
        "_id":"665f0c1a","user_name":"Player_4821","profile_url":"avatars/3.png","chips":"1500.75",
        "id":"104821","user_type":"mobile_number","vip_level":"3","mobile_number":"9876543210",
        "rejoin":"True","game_type":"roulette","total_wallet":1700}})");
    const UserData& u = f.gs->_userData;
    EXPECT_EQ(u.Id, "665f0c1a");
    EXPECT_EQ(u.Name, "Player_4821");
    EXPECT_EQ(u.PicUrl, "avatars/3.png");
    EXPECT_DOUBLE_EQ(u.Chips, 1500.75);
    EXPECT_EQ(u.UID, "104821");
    EXPECT_EQ(u.LoginType, "mobile_number");
    EXPECT_EQ(u.User_VIP_Level, 3);
    EXPECT_EQ(u.Mobile, "9876543210");
    EXPECT_TRUE(f.gs->Rejoin);
    EXPECT_EQ(f.gs->GameType, "roulette");
    EXPECT_EQ(f.gs->Game_Download_URL, "http://127.0.0.1:3000/download");
    EXPECT_EQ(f.prefs.GetString("Last_Login_User"), "mobile_number");
    EXPECT_EQ(f.prefs.GetString("mobile"), "9876543210");
    // The answer only requests the scene. The load happens on the next frame.
    f.Frame();
    EXPECT_EQ(f.Scene(), "Dashboard");
}

TEST(SessionStart, RefusedOrDamagedLoginAnswers) {
    LoginFixture f;
    f.prefs.SetString("Last_Login_User", "guest");
    // Values set beforehand make it visible whether an answer overwrote them or left them alone.
    f.gs->_userData.Name = "Before";
    f.gs->_userData.Chips = 10;

    f.Res(R"({"en":"AppLunchDetails","err":true,"msg":"Your account has been blocked","data":{"user_name":"X"}})");
    EXPECT_EQ(f.ToastHeader(), "LOGIN");
    EXPECT_EQ(f.ToastMsg(), "Your account has been blocked");
    EXPECT_EQ(f.gs->_userData.Name, "Before");
    EXPECT_FALSE(f.rt->scenes.HasPendingLoad());

    f.Res(R"({"en":"AppLunchDetails","err":false})");  // no data at all
    EXPECT_FALSE(f.rt->scenes.HasPendingLoad());
    // Neither the refused answer nor the one without data may touch the saved login, or the next
    // start would log in differently.
    EXPECT_EQ(f.prefs.GetString("Last_Login_User"), "guest");

    // Set to true first, so that the check below proves "perhaps" turned it off rather than
    // finding a default.
    f.gs->Rejoin = true;
    f.Res(R"({"en":"AppLunchDetails","err":false,"data":{"_id":"A1","user_name":"Nia","chips":"lots",
        "vip_level":"high","rejoin":"perhaps","mobile_number":""}})");
    const UserData& u = f.gs->_userData;
    EXPECT_EQ(u.Id, "A1");
    EXPECT_EQ(u.Name, "Nia");
    EXPECT_DOUBLE_EQ(u.Chips, 10);  // unreadable: kept
    EXPECT_EQ(u.User_VIP_Level, 0);
    EXPECT_FALSE(f.gs->Rejoin);  // no clear yes: no jump into a game
    EXPECT_EQ(f.gs->GameType, "");
    EXPECT_EQ(f.prefs.GetString("mobile"), "");
    f.Frame();
    EXPECT_EQ(f.Scene(), "Dashboard");
}

TEST(LoginScreen, VersionGuestButtonPopupAndLinks) {
    LoginFixture f;
    f.Open();  // nothing saved: the login screen
    f.Frame();
    ASSERT_EQ(f.Scene(), "Login");
    ASSERT_NE(Login::Inst, nullptr);
    EXPECT_EQ(Login::Inst->TXT_Version->Txt().text, "V.1.5");

    f.Tap(f.rt->scenes.Find("BTN_GUEST_LOGIN"));
    EXPECT_EQ(f.Sent("PLAY_AS_GUEST").size(), 1u);
    EXPECT_TRUE(f.Busy());
    // The guest tap left the busy overlay open. It is closed here before the pop-up and the links
    // are tried.
    PreeLoader::Inst->Stop_Loader();

    tv::Node* popup = f.rt->scenes.Find("Login_Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsOpen());
    f.Tap(f.rt->scenes.Find("OPEN_MOBILE_LOGIN"));
    // The pop-up needs this time to grow to full scale, and the same again to close.
    f.Advance(0.35);
    EXPECT_FLOAT_EQ(popup->scale.x, 1.f);
    f.Tap(f.rt->scenes.Find("CLOSE_MOBILE_LOGIN"));
    f.Advance(0.35);
    EXPECT_FALSE(popup->IsOpen());

    const std::pair<const char*, const char*> links[] = {
        {"BTN_TERMS_CONDITION", "http://127.0.0.1:3000/Terms.php"},
        {"BTN_PRIVECY_POLICY", "http://127.0.0.1:3000/privacy-policy.php"},
        {"BTN_CENCEL_REFUND", "http://127.0.0.1:3000/CancellationRefund.php"},
        {"BTN_ABOUT_US", "http://127.0.0.1:3000/about_us.php"},
        {"BTN_SERVICE", "http://127.0.0.1:3000/support.php"},
    };
    for (auto& [button, url] : links) {
        // Cleared before each tap, so a button that opens nothing cannot pass with the address
        // left by the previous one.
        f.device.lastUrl.clear();
        f.Tap(f.rt->scenes.Find(button));
        EXPECT_EQ(f.device.lastUrl, url) << button;
    }
}

}  // namespace
