#pragma once
// Phone-number verification with a one-time SMS code through the identity
// service, then the phone login (or, inside the lobby, binding the number to
// the current account). One per scene that offers it; its four screen parts
// are set by the scene's layout.
#include <string>

#include "platform/auth/phone_auth.h"
#include "platform/event.h"
#include "platform/scene/node.h"

class PhoneOTP_Firebase : public tv::Behaviour {
public:
    static PhoneOTP_Firebase* Inst;

    std::string phoneId;  // verification id of the last code sent
    tv::auth::DependencyStatus dependencyStatus = tv::auth::DependencyStatus::UnavailableOther;
    tv::auth::Auth* auth = nullptr;
    // Sent to the game server as "token_id": the identity token of the
    // verified sign-in, which the server checks with the identity service.
    std::string Token_ID;
    tv::auth::PhoneAuthProvider* provider = nullptr;

    // Room for a number written with its country code and blanks or dashes
    // ("+91 98765 43210"); the ten digits are taken out of it.
    static constexpr int kMobileFieldLimit = 20;
    tv::Node* Input_Mobile = nullptr;  // ten digits, without the country code
    tv::Node* Input_OTP = nullptr;
    tv::Node* msgText = nullptr;
    tv::Node* ReferalCode = nullptr;  // login screen only

    ~PhoneOTP_Firebase() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void BTN_GET_OTP();
    void BTN_VERIFY_OTP();

    void CheckValidate_mobile();
    void OnVerifyCodeMobile();
    void VERIFY_ID(const tv::auth::PhoneAuthCredential& credential);

private:
    void SetStatus(const std::string& text);
    std::string InputText(const tv::Node* field) const;
    void FetchTokenThenLogin();
    void SendLogin(const std::string& token);
    tv::Subscription authState_;
    std::string mobileNumber_;  // the ten digits the code was asked for
};

// The ten-digit number in what the player typed or pasted: blanks and dashes
// are ignored, and a leading "+91", a "91" in front of ten digits or a "0"
// in front of ten digits is the country or trunk prefix. Empty when what is
// left is not ten digits.
std::string TenDigitMobile(const std::string& typed);
