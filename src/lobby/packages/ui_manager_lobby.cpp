#include "lobby/packages/ui_manager_lobby.h"

#include "lobby/lobby_ui.h"
#include "lobby/sound/sound_manager.h"
#include "platform/log.h"
#include "session/state.h"

using tv::Color;
using tv::Node;
using namespace lobbyui;

UIManager_Lobby* UIManager_Lobby::Instance = nullptr;

UIManager_Lobby::~UIManager_Lobby() {
    if (Instance == this) Instance = nullptr;
}

void UIManager_Lobby::Awake() { Instance = this; }

void UIManager_Lobby::AlertPopUp(const std::string& msg) {
    tv::log::Line("lobby alert: " + msg);
    if (alertPopupMsg) alertPopupMsg->Txt().text = msg;
    if (!alertPopup) return;
    alertPopup->SetAsLastSibling();
    if (GS::Inst)
        GS::Inst->iTwin_Open(alertPopup);
    else
        alertPopup->Show();
}

void UIManager_Lobby::CLOSE_ALERT() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    if (!alertPopup) return;
    if (GS::Inst)
        GS::Inst->iTwin_Close(alertPopup, 0.3f);
    else
        alertPopup->Hide();
}

namespace packages {

UIManager_Lobby* BuildLobbyUi(Node& root) {
    Node* holder = root.Add("UIManager_Lobby");
    auto* ui = holder->AddBehaviour<UIManager_Lobby>();

    Node* loading = Dimmer(&root, "loadingPanel", 0.8f);
    Label(loading, "Txt_Loading", {0, 0}, {600, 60}, "Loading...", 34, kGold, true);
    loading->Hide();
    ui->loadingPanel = loading;

    Node* alert = Dimmer(&root, "alertPopup");
    Node* panel = Picture(alert, "Panel", {0, 0}, {600, 320}, "common/panel.svg");
    Label(panel, "TxtHeader", {0, -104}, {500, 44}, "ALERT", 32, kGold, true);
    Node* msg = Label(panel, "alertPopupMsg", {0, -10}, {520, 110}, "", 26, kCream);
    msg->Txt().wrap = true;
    SpriteButton(panel, "CLOSE_ALERT", {0, 102}, {200, 64}, "common/button_gold.svg", "OK", 28,
                 [ui] { ui->CLOSE_ALERT(); });
    alert->Hide();
    ui->alertPopup = alert;
    ui->alertPopupMsg = msg;
    return ui;
}

}  // namespace packages
