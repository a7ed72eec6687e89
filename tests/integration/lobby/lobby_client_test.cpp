// The real client against the development server, headless, driven by an
// automation script: a guest login lands in the lobby, the header shows the
// new account, the settings switch to Urdu, and screenshots of the lobby are
// kept under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// A PNG of a real picture: the signature, and far more bytes than an empty
// or single-colour frame compresses to.
void ExpectPicture(const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::exists(path));
    std::string png = ReadAll(path);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(png.size(), 100u * 1024u);
}

struct LobbyClient : ClientTest {};

TEST_F(LobbyClient, GuestLandsInTheLobbyAndSettingsSwitchToUrdu) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    const std::string shots =
        FreshScreenshots({"lobby_en.png", "lobby_settings_en.png", "lobby_settings_ur.png", "lobby_ur.png"});

    std::ofstream(script) << kGuestToLobby
                          << "expect-text Txt_Dash_Chips 10,000.00\n"
                             "expect-closed Settings\n"
                             "wait 0.7\n"
                             "screenshot " +
                                 shots +
                                 "/lobby_en.png\n"
                                 "click OPEN_SETTING\n"
                                 "expect-open Settings\n"
                                 "wait 0.5\n"
                                 "expect-text Settings/TxtHeader Setting\n"
                                 "screenshot " +
                                 shots +
                                 "/lobby_settings_en.png\n"
                                 "click LanguageButton_Action_2\n"
                                 "expect-text Settings/TxtHeader \"ترتیب\"\n"
                                 "expect-text Txt_Music \"موسیقی\"\n"
                                 "expect-text Txt_LogOut_BTN \"لاگ آوٹ\"\n"
                                 "wait 0.2\n"
                                 "screenshot " +
                                 shots +
                                 "/lobby_settings_ur.png\n"
                                 "click CLOSE_SETTING\n"
                                 "wait 0.6\n"
                                 "screenshot " +
                                 shots + "/lobby_ur.png\n";

    const std::string prefs = tmp + "/prefs.json";
    int rc = RunClient(ClientArgs(server, script, prefs), 90, log);
    EXPECT_EQ(rc, 0) << ReadAll(log);
    for (const char* name : {"lobby_en.png", "lobby_settings_en.png", "lobby_settings_ur.png", "lobby_ur.png"})
        ExpectPicture(shots + "/" + name);

    // The choice outlives the run: the language and the sound defaults are
    // stored with the guest login.
    Json stored = Json::parse(ReadAll(prefs), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << ReadAll(prefs);
    EXPECT_EQ(stored.value("LNG", -1), 2);
    EXPECT_EQ(stored.value("music", -1), 1);
    EXPECT_EQ(stored.value("sound", -1), 1);
    EXPECT_EQ(stored.value("Last_Login_User", ""), "guest");
}

}  // namespace
