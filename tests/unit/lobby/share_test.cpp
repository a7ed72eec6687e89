/*
 * Tests the referral screen, the text and picture it hands to other apps, and the social sign-in
 * by device code. ShareScreen enters the lobby with a fresh social SDK, and the tests then feed it
 * server messages and HTTP answers and read labels, clipboard, opened address and pending
 * requests. A sign-in runs from the start request through the code box and timed polling to a
 * token and a request for the user's details. The SDK and its settings are shared by the whole
 * process, so they are reset around the tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lobby/share/share.h"
#include "lobby/share/share_controller.h"
#include "lobby_fixture.h"
#include "platform/auth/social_auth.h"
#include "platform/image/picture.h"

namespace {

using lobbytest::LobbyFixture;

constexpr const char* kDownload = "http://127.0.0.1:3000/download";

// A lobby whose social SDK starts from scratch, with helpers to open the referral screen and to
// look into the queue of unanswered HTTP requests.
struct ShareScreen : LobbyFixture {
    ShareScreen() {
        // SDK state and settings outlive a single test, so a session left by an earlier one would
        // otherwise make this lobby start signed in.
        tv::social::SDK::Instance().Reset();
        tv::social::CurrentSettings() = tv::social::Settings{};
        // The share text ends with this address, and the desktop share opens it.
        gs->Game_Download_URL = kDownload;
        EnterLobby();
        Frame();  // the social sign-in starts on the lobby's next frame
    }
    // Runs before the base class is torn down, so the SDK drops its state while the fixture's
    // members still exist.
    ~ShareScreen() override { tv::social::SDK::Instance().Reset(); }
    // Taps the button, waits out the animation and delivers the server's answer. The count travels
    // as a quoted string: 2 friends become "user_counter":"2".
    void Open(int friends) {
        Tap(Find("OPEN_Share_SC"));
        Advance(0.35);
        Res(R"({"en":"REFER_INFO","err":false,"data":{"refferal_code":"C9NJHR","user_counter":")" +
            std::to_string(friends) +
            R"(","date":"24 Dec 2026","refer_info":{"whatsapp_link":"https://wa.example/x","facebook_link":"https://fb.example/y"}}})");
    }
    // True while a request whose address contains the part is still unanswered; answered ones no
    // longer count.
    bool Pending(const std::string& part) const {
        for (auto& r : http.pending)
            if (r.req.url.find(part) != std::string::npos) return true;
        return false;
    }
    // Returns null when nothing matches. The pointer leads into the pending queue, so read it
    // before answering a request or advancing time, which can change that queue.
    const tv::HttpRequest* PendingRequest(const std::string& part) const {
        for (auto& r : http.pending)
            if (r.req.url.find(part) != std::string::npos) return &r.req;
        return nullptr;
    }
};

TEST(ShareScreen, ReferralFiguresTheFriendBarAndTheCodeOnTheClipboard) {
    ShareScreen f;
    // A foreign text is put in first, so finding the code there later proves that the screen
    // copied it.
    f.device.clip = "something else";
    struct Row {
        int friends;
        float fill;
    };
    // The bar follows fixed steps and not thirds: 1 friend gives 0.26, 2 give 0.59, 3 fill it, and
    // 5 stay at 1.
    for (const Row& r : {Row{0, 0.f}, Row{1, 0.26f}, Row{2, 0.59f}, Row{3, 1.f}, Row{5, 1.f}}) {
        f.Open(r.friends);
        EXPECT_EQ(f.Text("Txt_FrindInvited"), "Friend invited:" + std::to_string(r.friends));
        EXPECT_FLOAT_EQ(Share::Inst->IMG_GreenFiller->image->fillAmount, r.fill) << r.friends;
        f.Tap(f.Find("CLOSE_Share_SC"));
        f.Advance(0.35);
    }
    // Five openings make five requests, so the figures are asked for again on each one.
    EXPECT_EQ(f.Sent("REFER_INFO").size(), 5u);
    EXPECT_EQ(f.Text("Txt_RefCOde"), "C9NJHR");
    EXPECT_EQ(f.Text("TxtStartDate"), "Start time : 24 Dec 2026");
    EXPECT_EQ(Share::Inst->watsappLink, "https://wa.example/x");
    EXPECT_EQ(f.device.clip, "C9NJHR");  // put there without a word
    EXPECT_FALSE(f.ToastOpen());
}

TEST(ShareScreen, CopyLinkAndTheMessengerCarryTheSameTwoLineText) {
    ShareScreen f;
    f.Open(2);
    const std::string text = std::string(
                                 "Tavorin is the most popular and trusted game.\nUse referalCode=C9NJHR Download now "
                                 "and get bonus. ") +
                             kDownload;
    f.Tap(f.Find("BTN_CopyLink_Share"));
    EXPECT_EQ(f.device.clip, text);
    EXPECT_TRUE(f.Find("Share/Cop_Alert")->IsOpen());
    // The notice is still up at 0.45 s and gone at 0.55 s, which brackets how long it stays.
    f.Advance(0.45);
    EXPECT_TRUE(f.Find("Share/Cop_Alert")->IsOpen());
    f.Advance(0.1);
    EXPECT_FALSE(f.Find("Share/Cop_Alert")->IsOpen());

    f.Tap(f.Find("BTN_Watsapp_Share"));
    EXPECT_EQ(f.device.lastUrl, ShareController::WhatsAppLink(text));
    // A result of 0 from rfind with start position 0 means that the address begins with this text.
    EXPECT_EQ(f.device.lastUrl.rfind("https://api.whatsapp.com/send?text=Tavorin%20is%20the", 0), 0u);
    // The line break must arrive as %0A and the equals sign as %3D, or the text would be cut or
    // misread as part of the query.
    EXPECT_NE(f.device.lastUrl.find("game.%0AUse%20referalCode%3DC9NJHR"), std::string::npos);
    EXPECT_EQ(ShareController::Inst->packageName, "com.whatsapp");

    // The desktop's share: the text to paste, and the link opened.
    f.device.clip.clear();
    // The clipboard already held this same text from the copy button; it was emptied so that the
    // match proves a new write.
    f.Tap(f.Find("BTN_All_Share"));
    EXPECT_EQ(f.device.clip, text);
    EXPECT_EQ(f.device.lastUrl, kDownload);

    f.Tap(f.Find("BTN_Facebook_Share"));
    EXPECT_EQ(f.device.lastUrl.rfind("https://www.facebook.com/dialog/feed?app_id=tavorin-dev", 0), 0u);
    EXPECT_NE(f.device.lastUrl.find("link=http%3A%2F%2F127.0.0.1%3A3000%2Fdownload"), std::string::npos);
    EXPECT_FALSE(ShareController::Inst->MsgShare(text));  // no SMS app here: refused, logged
}

// A codec that draws any bytes as a 2 x 1 picture (or refuses them all) and
// encodes a picture as "PNG" plus its width; it keeps what it was given.
struct SketchCodec : tv::ImageCodec {
    // When set, Decode fails for whatever it is given, like a picture that cannot be drawn.
    bool refuse = false;
    std::vector<uint8_t> given;
    std::optional<tv::Picture> Decode(const std::vector<uint8_t>& bytes) override {
        // Stored before the refusal is checked, so the bytes are recorded on either path.
        given = bytes;
        if (refuse) return std::nullopt;
        // Two pixels by one at four bytes each make the 8 bytes.
        return tv::Picture{2, 1, std::vector<uint8_t>(8, 0xff)};
    }
    std::vector<uint8_t> EncodePng(const tv::Picture& p) override {
        // The width as fourth byte shows which picture was encoded: the 2 x 1 sketch gives P, N,
        // G, 2.
        return {'P', 'N', 'G', static_cast<uint8_t>(p.width)};
    }
    std::vector<uint8_t> EncodeJpeg(const tv::Picture&, int) override { return {}; }
};

TEST(ShareScreen, TheInvitationsPictureIsWrittenAsLogoPngInTheCacheAndTheDesktopShareMakesIt) {
    namespace fs = std::filesystem;
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path cache = fs::temp_directory_path() / ("tavorin-share-" + std::to_string(::getpid()));
    fs::remove_all(cache);
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied at once, because setenv below may invalidate the pointer that getenv returned.
    const std::string oldCache = old ? old : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    SketchCodec codec;
    tv::SetImages(&codec);
    {
        // The inner block destroys the lobby before the codec is withdrawn and the cache folder
        // deleted.
        ShareScreen f;
        const fs::path logo = cache / "tavorin" / "tmp" / "logo.png";
        // The picture the app carries, drawn and written whole as PNG.
        EXPECT_EQ(ShareController::ImagePath(), logo.string());
        const auto carried = tv::ReadFileBytes(lobbytest::SourceAssets() + "/images/engage/ShareWithCode.svg");
        ASSERT_TRUE(carried.has_value());
        // The codec must receive the carried file byte for byte, so nothing alters it between
        // reading and drawing.
        EXPECT_EQ(codec.given, *carried);
        EXPECT_EQ(tv::ReadFileBytes(logo.string()), (std::vector<uint8_t>{'P', 'N', 'G', 2}));

        // The desktop share leaves it there beside the text on the clipboard.
        fs::remove(logo);
        f.Open(1);
        f.Tap(f.Find("BTN_All_Share"));
        EXPECT_TRUE(fs::exists(logo));

        // A picture that cannot be drawn gives no path and leaves no file;
        // the share still hands the text on.
        fs::remove(logo);
        codec.refuse = true;
        EXPECT_EQ(ShareController::ImagePath(), "");
        EXPECT_FALSE(fs::exists(logo));
        f.device.clip.clear();
        f.Tap(f.Find("BTN_All_Share"));
        EXPECT_NE(f.device.clip.find("referalCode="), std::string::npos);
    }
    // The codec is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    tv::SetImages(nullptr);
    // An unset variable was remembered as an empty string, so empty here leads back to unset.
    if (oldCache.empty())
        unsetenv("XDG_CACHE_HOME");
    else
        setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    fs::remove_all(cache);
}

TEST(SocialSignIn, StartsOnceReportsTheAppAndSignsInWithTheDeviceCode) {
    ShareScreen f;
    auto& sdk = tv::social::SDK::Instance();
    ASSERT_TRUE(sdk.IsInitialized());
    const tv::HttpRequest* activation = f.PendingRequest("/graph/v19.0/tavorin-dev/activities");
    ASSERT_NE(activation, nullptr);
    // The token is two parts joined by a bar, which form encoding turns into %7C.
    EXPECT_NE(activation->body.find("access_token=tavorin-dev%7Ctavorin-dev-client"), std::string::npos);
    f.http.Answer("activities", 200, R"({"success":true})");

    f.Open(0);
    f.Tap(f.Find("LoginFB"));
    EXPECT_TRUE(f.Busy());
    const tv::HttpRequest* start = f.PendingRequest("/graph/v19.0/device/login");
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->body.find("scope=public_profile%2Cemail%2Cuser_friends"), std::string::npos);
    // The answer carries two codes: the user code is shown to the player, while the device code is
    // kept for polling. The interval of 5 sets the pace of the polls.
    f.http.Answer(
        "device/login", 200,
        R"({"code":"secret-device-code","user_code":"AB12CD","verification_uri":"http://127.0.0.1:3000/social/device",
                      "expires_in":420,"interval":5})");
    f.Advance(0.35);
    EXPECT_FALSE(f.Busy());  // the player reads the code, the overlay would hide it
    EXPECT_TRUE(f.Find("FB_Device_Code")->IsOpen());
    EXPECT_EQ(f.Text("TxtUserCode"), "AB12CD");
    f.Tap(f.Find("OPEN_FB_PAGE"));
    EXPECT_EQ(f.device.lastUrl, "http://127.0.0.1:3000/social/device");

    // No poll goes out right after the start answer; the first one waits for the interval as well.
    EXPECT_FALSE(f.Pending("login_status"));
    f.Advance(5);
    const tv::HttpRequest* poll = f.PendingRequest("device/login_status");
    ASSERT_NE(poll, nullptr);
    EXPECT_NE(poll->body.find("code=secret-device-code"), std::string::npos);
    // This error means that the player has not confirmed yet, so the sign-in goes on waiting
    // instead of failing.
    f.http.Answer(
        "login_status", 400,
        R"({"error":{"message":"User has not yet authorized your application","code":31,"error_subcode":1349174}})");
    f.Advance(4);
    EXPECT_FALSE(f.Pending("login_status"));  // waits its interval
    // 4 s fell short of the interval; with 1.1 s more, 5.1 s have passed and the next poll is out.
    f.Advance(1.1);
    f.http.Answer("login_status", 200, R"({"access_token":"tok-xyz","expires_in":5183944})");
    EXPECT_TRUE(sdk.IsLoggedIn());
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("FB_Device_Code")->IsOpen());
    // The token triggers a request for the user's details without another tap.
    const tv::HttpRequest* me = f.PendingRequest("/me?fields=id,name,email");
    ASSERT_NE(me, nullptr);
    EXPECT_NE(me->url.find("access_token=tok-xyz"), std::string::npos);
    f.http.Answer("/me", 200, R"({"id":"10000001","name":"Ravi"})");

    // Signed in: the button asks for the details again, nothing else.
    f.Tap(f.Find("LoginFB"));
    // The earlier request for the details was answered, so a pending one must come from this tap.
    EXPECT_TRUE(f.Pending("/me?fields=id,name,email"));
    EXPECT_FALSE(f.Pending("device/login"));
}

TEST(SocialSignIn, CancelledExpiredAndRefusedSignInsOnlyEndTheWait) {
    ShareScreen f;
    auto& sdk = tv::social::SDK::Instance();
    f.Open(0);
    // Starts a sign-in whose code lives 30 s and is polled every 5 s, and waits until the code box
    // is open.
    auto begin = [&] {
        f.Tap(f.Find("LoginFB"));
        f.http.Answer(
            "device/login", 200,
            R"({"code":"c1","user_code":"ZX98YW","verification_uri":"http://x/device","expires_in":30,"interval":5})");
        f.Advance(0.35);
    };
    begin();
    f.Tap(f.Find("CANCEL_FB_LOGIN"));
    f.Advance(0.35);
    EXPECT_FALSE(sdk.LoggingIn());
    EXPECT_FALSE(f.Find("FB_Device_Code")->IsOpen());
    // Longer than one interval, so a wait that had survived the cancel would have polled by now.
    f.Advance(6);
    EXPECT_FALSE(f.Pending("login_status"));

    begin();
    f.Advance(5);
    // Unlike the answer for a sign-in not yet confirmed, an expired code ends the wait at once and
    // clears the overlay.
    f.http.Answer("login_status", 400,
                  R"({"error":{"message":"Your device code has expired","code":463,"error_subcode":1349152}})");
    f.Advance(0.35);
    EXPECT_FALSE(sdk.LoggingIn());
    EXPECT_FALSE(sdk.IsLoggedIn());
    EXPECT_FALSE(f.Busy());

    // The code runs out on the client's side too, without an answer saying so.
    begin();
    // Seven rounds of 5 s make 35 s, past the code's 30 s. The result of Answer is not checked,
    // since the last rounds may find no poll to answer.
    for (int i = 0; i < 7; ++i) {
        f.Advance(5);
        f.http.Answer("login_status", 400, R"({"error":{"code":31,"error_subcode":1349174}})");
    }
    EXPECT_FALSE(sdk.LoggingIn());
    EXPECT_FALSE(f.Find("FB_Device_Code")->IsOpen());

    // A broken start answer, and a transport failure.
    f.Tap(f.Find("LoginFB"));
    // An answer that cannot be parsed must release the sign-in, otherwise the next tap could not
    // start a new one.
    f.http.Answer("device/login", 200, "not json");
    EXPECT_FALSE(sdk.LoggingIn());
    f.Tap(f.Find("LoginFB"));
    f.http.Fail("device/login", "Couldn't connect to server");
    EXPECT_FALSE(sdk.LoggingIn());
    EXPECT_FALSE(f.Busy());
    EXPECT_FALSE(sdk.IsLoggedIn());
}

TEST(SocialSignIn, WithoutAnAppIdItStaysUninitialised) {
    tv::social::SDK::Instance().Reset();
    // The plain fixture is used because ShareScreen enters the lobby in its constructor, before
    // the app id could be cleared.
    LobbyFixture f;
    tv::social::CurrentSettings() = tv::social::Settings{};
    tv::social::CurrentSettings().appId.clear();
    f.EnterLobby();
    // This is the frame on which the sign-in would have started.
    f.Frame();
    EXPECT_FALSE(tv::social::SDK::Instance().IsInitialized());
    for (auto& r : f.http.pending) EXPECT_EQ(r.req.url.find("/graph"), std::string::npos) << r.req.url;
    // The settings are global, so the defaults are put back for the tests that follow.
    tv::social::CurrentSettings() = tv::social::Settings{};
}

}  // namespace
