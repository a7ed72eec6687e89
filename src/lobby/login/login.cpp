/*
 * Handles the login screen's buttons: guest login goes out as a socket request, the mobile pop-up
 * is found by name in the scene and opened or closed, and the information links go to the device's
 * browser. The layout must set TXT_Version before Start runs, or no version is shown.
 */
#include "lobby/login/login.h"

#include "platform/device/device.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/operator_links.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/popup.h"

Login* Login::Inst = nullptr;

namespace {
void Open(const std::string& url) {
    // An empty address is never handed to the device; it is logged like a failed opening.
    if (url.empty() || !tv::Dev().OpenUrl(url)) tv::log::Line("could not open " + url);
}
}  // namespace

Login::~Login() {
    // Leaves the pointer alone when a newer Login has already taken it in Awake.
    if (Inst == this) Inst = nullptr;
}

void Login::Awake() { Inst = this; }

void Login::Start() {
    if (TXT_Version) TXT_Version->Txt().text = "V." + jv::ShortestFloat(Config::Inst ? Config::Inst->Version : 0.f);
}

void Login::BTN_GUEST_LOGIN() {
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    if (SocketHandler::Inst && SocketEventManager::Inst)
        SocketHandler::Inst->SendData(SocketEventManager::Inst->PLAY_AS_GUEST());
}

void Login::OPEN_MOBILE_LOGIN() { ui::Open(tv::Scenes().Find("Login_Popup")); }

void Login::CLOSE_MOBILE_LOGIN() { ui::Close(tv::Scenes().Find("Login_Popup")); }

void Login::BTN_TERMS_CONDITION() { Open(OperatorLinks::Current().Page("Terms.php")); }
void Login::BTN_PRIVECY_POLICY() { Open(OperatorLinks::Current().Page("privacy-policy.php")); }
void Login::BTN_CENCEL_REFUND() { Open(OperatorLinks::Current().Page("CancellationRefund.php")); }
void Login::BTN_ABOUT_US() { Open(OperatorLinks::Current().Page("about_us.php")); }
void Login::BTN_SERVICE() { Open(OperatorLinks::Current().Support()); }
