#pragma once
// The share screen ("Refer & Win"): the player's referral code and how many
// friends joined with it, the invitation sent through the messenger, the
// social network, the share sheet or the clipboard; and the social network's
// sign-in (initialised when the lobby starts, results only logged).
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

namespace tv::social {
struct DeviceCode;
}

// The copy alert.
class Copy_MSG : public tv::Behaviour {
public:
    static Copy_MSG* Inst;
    ~Copy_MSG() override;
    void Awake() override;
};

class Share : public tv::Behaviour {
public:
    static Share* Inst;
    static constexpr double kCopyAlertSeconds = 0.5;

    tv::Node *Txt_RefCOde = nullptr, *Txt_FrindInvited = nullptr, *TxtStartDate = nullptr;
    tv::Node* IMG_GreenFiller = nullptr;
    tv::Node* Cop_Alert = nullptr;  // the copy alert (Copy_MSG)
    std::string watsappLink, FaceBookLink;
    // The device sign-in's code panel.
    tv::Node *TxtUserCode = nullptr, *TxtVerifyUri = nullptr;
    std::string verifyUri;

    ~Share() override;
    void Awake() override;
    void Start() override;

    void OPEN_Share_SC();
    void CLOSE_Share_SC();
    void BTN_Watsapp_Share();
    void BTN_Facebook_Share();
    void BTN_All_Share();
    void BTN_CopyLink_Share();
    void CL_ALT();
    void LoginFB();
    void OPEN_FB_PAGE();
    void CANCEL_FB_LOGIN();

    void SET_DATA(const Json& data);
    // The invitation: the code and the download link.
    std::string ShareText() const;
    // The friend bar's fill for n friends: 0, 0.26, 0.59, then full.
    static float FriendFill(int n);

private:
    void InitSocialSdk();
    void ShowCode(const tv::social::DeviceCode& code);
    void LogUserDetails();
};

namespace lobby {
modules::Screen ShareModule();
}
