/*
 * Runs a phone sign-in as a chain of callbacks. Start obtains the auth object; asking for a code
 * validates the number and starts the verification; a typed code or an automatic credential both
 * end in VERIFY_ID, which signs in, fetches the identity token and sends it to the game server.
 * The number, the verification id and the token are kept in members between these steps. Callbacks
 * capture this object, and OnDestroy drops the subscription and tells the provider to forget it.
 */
#include "lobby/login/phone_otp_firebase.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"

using tv::auth::TaskStatus;

PhoneOTP_Firebase* PhoneOTP_Firebase::Inst = nullptr;

namespace {

constexpr const char* kCountryPrefix = "+91";
// One minute, passed on as the timeout of the verification request.
constexpr uint32_t kVerifyTimeoutMs = 60000;

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool AllDigits(const std::string& s) {
    // True for an empty string as well; the caller rules that out by checking the length.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

void ShowBusy() {
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
}
void HideBusy() {
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
}

}  // namespace

std::string TenDigitMobile(const std::string& typed) {
    std::string s;
    for (char c : typed)
        if (c != ' ' && c != '-') s += c;
    // The prefixes are told apart by length where they could be part of the number: "919876543210"
    // has 12 characters and loses its "91", while "9123456789" has ten and stays whole. "+91 98765
    // 43210" becomes "9876543210" by the first branch.
    if (s.rfind("+91", 0) == 0)
        s.erase(0, 3);
    else if (s.size() == 12 && s.rfind("91", 0) == 0)
        s.erase(0, 2);
    else if (s.size() == 11 && s.front() == '0')
        s.erase(0, 1);
    // Checked last, so a wrong length or a leftover letter, whichever branch ran, gives the empty
    // string that callers treat as invalid.
    return s.size() == 10 && AllDigits(s) ? s : std::string();
}

PhoneOTP_Firebase::~PhoneOTP_Firebase() {
    // A newer instance may have registered itself already, and its pointer must survive this
    // destructor.
    if (Inst == this) Inst = nullptr;
}

void PhoneOTP_Firebase::Awake() { Inst = this; }

void PhoneOTP_Firebase::Start() {
    // The answer arrives through a callback, so auth stays null until then, and for good when the
    // service is unavailable. The later steps therefore test auth themselves.
    tv::auth::CheckAndFixDependenciesAsync(this, [this](tv::auth::DependencyStatus status) {
        dependencyStatus = status;
        if (status != tv::auth::DependencyStatus::Available) {
            tv::log::Line("phone sign-in unavailable: the identity service settings are incomplete");
            return;
        }
        tv::log::Line("Firebase initializing...");
        auth = tv::auth::Auth::DefaultInstance();
        // The subscription lasts as long as authState_ holds it; OnDestroy resets it.
        authState_ = auth->StateChanged.Subscribe([] { tv::log::Line("Auth State Changed"); });
        tv::log::Line("Auth State Changed");
    });
}

void PhoneOTP_Firebase::OnDestroy() {
    authState_.Reset();
    // Cleared so that a token callback arriving late sees null and does not go on to the second
    // fetch.
    auth = nullptr;
    if (provider) provider->Forget(this);
}

void PhoneOTP_Firebase::SetStatus(const std::string& text) {
    if (msgText) msgText->Txt().text = text;
}

std::string PhoneOTP_Firebase::InputText(const tv::Node* field) const {
    return field && field->input ? field->input->text : std::string();
}

void PhoneOTP_Firebase::BTN_GET_OTP() { CheckValidate_mobile(); }

void PhoneOTP_Firebase::BTN_VERIFY_OTP() { OnVerifyCodeMobile(); }

void PhoneOTP_Firebase::CheckValidate_mobile() {
    const std::string typed = InputText(Input_Mobile);
    if (typed.empty()) {
        SetStatus("Enter Mobile Number");
        return;
    }
    // A paste longer than the field was cut at its limit: what is left is
    // not the number that was pasted, even when it has ten digits.
    const int limit = Input_Mobile && Input_Mobile->input ? Input_Mobile->input->characterLimit : 0;
    const std::string number = TenDigitMobile(typed);
    // With the limit of 20, a text of 20 or more characters is refused even if it yields ten
    // digits. A limit of 0 switches this test off.
    if (number.empty() || (limit > 0 && CodePoints(typed) >= static_cast<size_t>(limit))) {
        SetStatus("Invalid Mobile Number");
        return;
    }
    // The player sees the number the code goes to.
    if (number != typed) Input_Mobile->input->Set(number);
    // Remembered apart from the field, so that the login carries the number the code was asked for
    // even if the player edits the field afterwards.
    mobileNumber_ = number;
    ShowBusy();
    SetStatus("");
    provider = &tv::auth::PhoneAuthProvider::GetInstance(auth);
    tv::log::Line("Verify Phone Number " + number);
    if (!auth) {
        tv::log::Line("The verification code was not sent.");
        tv::log::Line("the identity service is not ready");
        SetStatus("OTP was not sent");
        HideBusy();
        return;
    }

    tv::auth::PhoneAuthOptions options;
    options.phoneNumber = kCountryPrefix + number;
    options.timeoutInMilliseconds = kVerifyTimeoutMs;
    options.forceResendingToken = nullptr;

    tv::auth::PhoneVerificationListener listener;
    // Here no code has to be typed: the credential comes ready-made and goes straight to the step
    // that BTN_VERIFY_OTP also reaches.
    listener.verificationCompleted = [this](const tv::auth::PhoneAuthCredential& credential) {
        tv::log::Line("Auto-sms-retrieval or instant validation has succeeded (Android only).");
        VERIFY_ID(credential);
    };
    listener.verificationFailed = [this](const std::string& error) {
        tv::log::Line("The verification code was not sent.");
        tv::log::Line("verification failed: " + error);
        SetStatus("OTP was not sent");
        HideBusy();
    };
    listener.codeSent = [this](const std::string& id, const tv::auth::ForceResendingToken&) {
        // The id and the resend token are secrets: they never reach the log.
        tv::log::Line("Verification code was successfully sent via SMS.");
        tv::log::Line("Id: ***");
        tv::log::Line("Token: ***");
        SetStatus("OTP Sent");
        // Needed later to turn the typed code into a credential; a new code replaces the id of the
        // earlier one.
        phoneId = id;
        Token_ID.clear();  // filled with the identity token once the code is verified
        HideBusy();
    };
    listener.codeAutoRetrievalTimeOut = [this](const std::string&) {
        tv::log::Line("Auto-sms-retrieval has timed out");
        tv::log::Line("Id: ***");
        SetStatus("OTP has timed out");
        HideBusy();
    };
    provider->VerifyPhoneNumber(this, options, std::move(listener));
}

void PhoneOTP_Firebase::OnVerifyCodeMobile() {
    const std::string code = InputText(Input_OTP);
    if (code.empty()) {
        SetStatus("Enter OTP");
        return;
    }
    // Pairs the typed code with the id of the last code sent. The code is checked here only for
    // being non-empty; a wrong one fails in the sign-in.
    VERIFY_ID(tv::auth::PhoneAuthProvider::GetCredential(phoneId, code));
}

void PhoneOTP_Firebase::VERIFY_ID(const tv::auth::PhoneAuthCredential& credential) {
    // The overlay is taken down on the failing paths below. After a successful sign-in it stays up
    // while the token is fetched and the login is sent.
    ShowBusy();
    SetStatus("");
    if (!auth) {
        HideBusy();
        SetStatus("OTP Wrong");
        tv::log::Line("SignInWithCredentialAsync encountered an error: the identity service is not ready");
        return;
    }
    auth->SignInWithCredential(this, credential, [this](const tv::auth::SignInResult& result) {
        if (result.status != TaskStatus::Completed) {
            HideBusy();
            SetStatus("OTP Wrong");
            tv::log::Line("SignInWithCredentialAsync encountered an error: " + result.error);
            return;
        }
        tv::log::Line("Phone Sign In successed.");
        SetStatus("Mobile Verified");
        FetchTokenThenLogin();
    });
}

// A fresh identity token first (its value is not used), then the token that
// goes to the game server. A cancelled or failed fetch leaves the busy
// overlay to its own time limit.
void PhoneOTP_Firebase::FetchTokenThenLogin() {
    // Logs the reason and returns true when the fetch was cancelled or failed, so both callbacks
    // can stop with one test.
    auto failed = [](const tv::auth::TokenResult& t) {
        if (t.status == TaskStatus::Canceled) {
            tv::log::Line("TokenAsync was canceled.");
            return true;
        }
        if (t.status == TaskStatus::Faulted) {
            tv::log::Line("TokenAsync encountered an error: " + t.error);
            return true;
        }
        return false;
    };
    if (!auth) return;
    auth->GetIdToken(this, true, [this, failed](const tv::auth::TokenResult& fresh) {
        // auth is tested again because OnDestroy may have cleared it while the first fetch was
        // running.
        if (failed(fresh) || !auth) return;
        auth->GetIdToken(this, false, [this, failed](const tv::auth::TokenResult& t) {
            if (failed(t)) return;
            SendLogin(t.token);
        });
    });
}

void PhoneOTP_Firebase::SendLogin(const std::string& token) {
    Token_ID = token;
    if (!SocketEventManager::Inst || !SocketHandler::Inst) return;
    const std::string& number = mobileNumber_;
    // The active scene decides the request: on "Dashboard" the number is linked to the current
    // account, elsewhere it is a login with the referral code. A scene without a referral field is
    // fine, since InputText returns an empty string for a null node.
    if (tv::Scenes().ActiveName() == "Dashboard") {
        SocketHandler::Inst->SendData(SocketEventManager::Inst->VERIFY_OTP("link", number, Token_ID));
    } else {
        SocketHandler::Inst->SendData(
            SocketEventManager::Inst->PLAY_AS_MOBILE_NUMBER(number, InputText(ReferalCode), Token_ID));
    }
}
