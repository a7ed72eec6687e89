#pragma once
// The login screen: the guest button, the mobile-login pop-up and the
// operator's information and support links.
#include "platform/scene/node.h"

class Login : public tv::Behaviour {
public:
    static Login* Inst;
    tv::Node* TXT_Version = nullptr;

    ~Login() override;
    void Awake() override;
    void Start() override;

    void BTN_GUEST_LOGIN();
    void OPEN_MOBILE_LOGIN();
    void CLOSE_MOBILE_LOGIN();
    void BTN_TERMS_CONDITION();
    void BTN_PRIVECY_POLICY();
    void BTN_CENCEL_REFUND();
    void BTN_ABOUT_US();
    void BTN_SERVICE();
};
