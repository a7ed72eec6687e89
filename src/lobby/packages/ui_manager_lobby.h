#pragma once
// The lobby's alert pop-up and the loading panel shown while a game scene
// loads.
#include <string>

#include "platform/scene/node.h"

class UIManager_Lobby : public tv::Behaviour {
public:
    static UIManager_Lobby* Instance;

    tv::Node* loadingPanel = nullptr;
    tv::Node* alertPopup = nullptr;
    tv::Node* alertPopupMsg = nullptr;

    ~UIManager_Lobby() override;
    void Awake() override;

    void AlertPopUp(const std::string& msg);
    void CLOSE_ALERT();
};

namespace packages {
// Builds the alert ("alertPopup" with "alertPopupMsg" and "CLOSE_ALERT") and
// "loadingPanel" under the lobby's root, both hidden.
UIManager_Lobby* BuildLobbyUi(tv::Node& root);
}  // namespace packages
