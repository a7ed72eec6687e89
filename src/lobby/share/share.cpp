/*
 * Fills the referral screen, sends the invitation and runs the social network's sign-in. Opening
 * the screen asks for REFER_INFO, and SET_DATA puts that data into the labels; ShareText later
 * reads the code back from its label, so the label is the only place the code is kept. The sign-in
 * is a path of its own: Start prepares the SDK, LoginFB begins, ShowCode shows the device code
 * while the player confirms it, and the result handler closes that panel.
 */
#include "lobby/share/share.h"

#include "lobby/lobby_screen.h"
#include "lobby/share/share_controller.h"
#include "platform/auth/social_auth.h"
#include "platform/device/device.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"

Share* Share::Inst = nullptr;
Copy_MSG* Copy_MSG::Inst = nullptr;

Copy_MSG::~Copy_MSG() {
    if (Inst == this) Inst = nullptr;
}

void Copy_MSG::Awake() { Inst = this; }

namespace {

// Does nothing when there is no loader, so the sign-in callbacks can call it at any time.
void StopLoader() {
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
}

tv::social::SDK& Sdk() { return tv::social::SDK::Instance(); }

}  // namespace

Share::~Share() {
    if (Inst == this) Inst = nullptr;
}

void Share::Awake() { Inst = this; }

void Share::Start() { InitSocialSdk(); }

// ---- the screen ------------------------------------------------------------------

void Share::OPEN_Share_SC() {
    lobby::Click();
    // Clears an alert that may still be showing from an earlier visit.
    if (Cop_Alert) Cop_Alert->Hide();
    labels::SetScreenLabels("Share", node, labels::PlayersLanguage());
    ui::Open(node);
    // Asked at each opening. Until the data arrives the labels keep their earlier texts.
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->REFER_INFO());
}

void Share::CLOSE_Share_SC() {
    lobby::Click();
    ui::Close(node);
}

// Fixed steps, not a proportion: 2 friends give 0.59, and 3 or 30 both give a full bar. A negative
// count is treated as none.
float Share::FriendFill(int n) {
    if (n <= 0) return 0.f;
    if (n == 1) return 0.26f;
    if (n == 2) return 0.59f;
    return 1.f;
}

void Share::SET_DATA(const Json& data) {
    const char* where = "REFER_INFO";
    const std::string code = jv::Str(data, "refferal_code", where).value_or("");
    const std::string counter = jv::Str(data, "user_counter", where).value_or("0");
    lobby::SetText(Txt_RefCOde, code);
    lobby::SetText(Txt_FrindInvited, "Friend invited:" + counter);
    lobby::SetText(TxtStartDate, "Start time : " + jv::Str(data, "date", where).value_or(""));
    // Without a refer_info object both links keep their earlier values.
    if (auto info = jv::Obj(data, "refer_info", where)) {
        watsappLink = jv::StrOr(*info, "whatsapp_link");
        FaceBookLink = jv::StrOr(*info, "facebook_link");
    }
    // The counter arrives as text. "2" fills the bar to 0.59; a missing counter became "0" above,
    // and text that is not a number counts as 0 here, so both leave it empty.
    if (IMG_GreenFiller) IMG_GreenFiller->Img().fillAmount = FriendFill(jv::ParseInt(counter).value_or(0));
    // The code goes on the clipboard with each reply, without a tap, and replaces what was there.
    tv::Dev().SetClipboard(code);
}

// With AB12 in the label the second line begins "Use referalCode=AB12 Download now". Without GS
// the text simply ends without a link.
std::string Share::ShareText() const {
    return "Tavorin is the most popular and trusted game.\nUse referalCode=" + lobby::TextOf(Txt_RefCOde) +
           " Download now and get bonus. " + (GS::Inst ? GS::Inst->Game_Download_URL : std::string());
}

void Share::BTN_Watsapp_Share() {
    lobby::Click();
    if (ShareController::Inst) ShareController::Inst->WhatsAppShare(ShareText());
}

void Share::BTN_Facebook_Share() {
    lobby::Click();
    const std::string link = GS::Inst ? GS::Inst->Game_Download_URL : std::string();
    tv::Dev().OpenUrl(Sdk().FeedDialogUrl(link, ShareText()));
}

void Share::BTN_All_Share() {
    lobby::Click();
    if (ShareController::Inst) ShareController::Inst->AllShare(ShareText());
}

void Share::BTN_CopyLink_Share() {
    lobby::Click();
    tv::Dev().SetClipboard(ShareText());
    if (Cop_Alert) Cop_Alert->Show();
    // A second tap restarts the wait: with taps at 0 and 0.3 seconds the alert goes at 0.8, where
    // the first timer would have hidden it at 0.5.
    CancelInvoke("CL_ALT");
    Invoke("CL_ALT", kCopyAlertSeconds, [this] { CL_ALT(); });
}

void Share::CL_ALT() {
    if (Cop_Alert) Cop_Alert->Hide();
}

// ---- social sign-in --------------------------------------------------------------

void Share::InitSocialSdk() {
    // The address must be settled before Init, and one already set is kept. "graph" is appended
    // directly, so the slash before it has to come from BaseURL.
    auto& settings = tv::social::CurrentSettings();
    // Without a network address of its own the sign-in speaks to the game
    // server's stand-in of it (the development server plays it).
    if (settings.graphUrl.empty() && Config::Inst && !Config::Inst->BaseURL.empty())
        settings.graphUrl = Config::Inst->BaseURL + "graph";
    // The SDK is a single instance that can outlive this screen. When the lobby starts again it is
    // only activated, not set up a second time.
    if (Sdk().IsInitialized()) {
        Sdk().ActivateApp();
        return;
    }
    Sdk().Init(
        this,
        [this] {
            if (!Sdk().IsInitialized()) {
                tv::log::Line("Failed to Initialize the Facebook SDK");
                return;
            }
            Sdk().ActivateApp();
            // A token still held from an earlier sign-in is looked up at once, and any answer with
            // a body takes the busy overlay away.
            if (const auto* token = Sdk().CurrentAccessToken()) {
                Sdk().AccessTokenInfo(Sdk().owner(), token->token, [](const tv::social::GraphResult& r) {
                    if (!r.body.empty()) StopLoader();
                });
            }
        },
        [](bool isShown) {
            // Timed animations pause while the network's own screens cover the app.
            if (tv::Runtime::Inst) tv::Runtime::Inst->timeScale = isShown ? 1.f : 0.f;
        });
}

void Share::LogUserDetails() {
    Sdk().Api(this, "me?fields=id,name,email", [](const tv::social::GraphResult& r) {
        if (r.ok())
            tv::log::Line("social user: " + r.body);
        else
            tv::log::Line("social user details not read: " + r.error);
    });
}

void Share::LoginFB() {
    lobby::Click();
    // A player who is already signed in gets neither the overlay nor a new code.
    if (Sdk().IsLoggedIn()) {
        LogUserDetails();
        return;
    }
    lobby::ShowBusy();
    Sdk().LogInWithReadPermissions(
        this, {"public_profile", "email", "user_friends"},
        [this](const tv::social::DeviceCode& code) { ShowCode(code); },
        [this](const tv::social::LoginResult& result) {
            // Closed for every outcome, before the status is looked at.
            ui::Close(lobby::SceneObject("FB_Device_Code"));
            switch (result.status) {
                case tv::social::LoginStatus::Success: LogUserDetails(); break;
                case tv::social::LoginStatus::Cancelled:
                    tv::log::Line("social sign-in cancelled");
                    // A sign-in can end before any code arrives, so ShowCode may not have taken
                    // the overlay away yet. The error case stops it for the same reason.
                    StopLoader();
                    break;
                case tv::social::LoginStatus::Error:
                    tv::log::Line("Login Error: " + result.error);
                    StopLoader();
                    break;
            }
        });
}

// The code is shown while the sign-in waits: the busy overlay would hide it.
void Share::ShowCode(const tv::social::DeviceCode& code) {
    StopLoader();
    // Kept for OPEN_FB_PAGE, which does nothing while it is empty.
    verifyUri = code.verificationUri;
    lobby::SetText(TxtUserCode, code.userCode);
    lobby::SetText(TxtVerifyUri, code.verificationUri);
    // Looked up by the same name that LoginFB's result handler uses to close it, so the two must
    // change together.
    tv::Node* pop = lobby::SceneObject("FB_Device_Code");
    labels::SetScreenLabels("Share", pop, labels::PlayersLanguage());
    ui::Open(pop);
}

void Share::OPEN_FB_PAGE() {
    lobby::Click();
    if (!verifyUri.empty()) tv::Dev().OpenUrl(verifyUri);
}

void Share::CANCEL_FB_LOGIN() {
    lobby::Click();
    // The panel is not closed here; that is left to the result handler given in LoginFB.
    Sdk().CancelLogIn();
}
