#pragma once
// The winner pop-up: a banner that slides in when the server tells of a big
// win ("USER_WINNER_POPUP") and slides out again 3 s later. It lives on the
// persistent root, so it shows over every scene, the game tables included,
// and never takes a tap meant for the table under it.
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

class IMGLoader;

class NotyPopup : public tv::Behaviour {
public:
    static NotyPopup* Inst;
    static constexpr float kSlideIn = 0.5f;
    static constexpr float kSlideOut = 0.2f;
    static constexpr double kShown = 3.0;

    tv::Node* Anim_Sourc = nullptr;        // where it waits, out of sight
    tv::Node* Anim_Destination = nullptr;  // where it shows
    IMGLoader* Pic = nullptr;
    tv::Node* Vip_Ring = nullptr;
    tv::Node* TxtName = nullptr;
    tv::Node* TxtGameName = nullptr;
    tv::Node* TxtChips = nullptr;

    ~NotyPopup() override;
    void Awake() override;

    void SET_NOTY_DATA(const Json& data);
    void Close_Noty_Popup();
};

namespace lobby {
// On the persistent root; binds "USER_WINNER_POPUP".
modules::Screen NotyPopupModule();
}  // namespace lobby
