/*
 * Builds the lobby's loading panel and alert pop-up and lets other code raise an alert through a
 * static pointer. BuildLobbyUi makes the nodes and hands them to the behaviour, whose Awake
 * publishes it. AlertPopUp then writes the message and opens the pop-up, which its OK button
 * closes.
 */
#include "lobby/packages/ui_manager_lobby.h"

#include "lobby/sound/sound_manager.h"
#include "platform/log.h"
#include "ui/kit.h"

using tv::Node;

UIManager_Lobby* UIManager_Lobby::Instance = nullptr;

UIManager_Lobby::~UIManager_Lobby() {
    // Another instance may have replaced this one, so the pointer is cleared only while it still
    // names this object.
    if (Instance == this) Instance = nullptr;
}

void UIManager_Lobby::Awake() { Instance = this; }

void UIManager_Lobby::AlertPopUp(const std::string& msg) {
    // Logged first, so the message is recorded even when no pop-up has been built.
    tv::log::Line("lobby alert: " + msg);
    if (alertPopupMsg) alertPopupMsg->Txt().text = msg;
    if (!alertPopup) return;
    alertPopup->SetAsLastSibling();
    ui::Open(alertPopup);
}

void UIManager_Lobby::CLOSE_ALERT() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    ui::Close(alertPopup);
}

namespace packages {

UIManager_Lobby* BuildLobbyUi(Node& root) {
    Node* holder = root.Add("UIManager_Lobby");
    auto* mgr = holder->AddBehaviour<UIManager_Lobby>();

    Node* loading = ui::Dimmer(&root, "loadingPanel", 0.8f);
    ui::Title(loading, {0, 0}, {600, 60}, "Loading...", ui::kTextTitle, "Txt_Loading");
    loading->Hide();
    mgr->loadingPanel = loading;

    ui::Popup alert = ui::BuildPopup(&root, "alertPopup", ui::PopupSpec({600, 320}));
    ui::Title(alert.panel, {0, -104}, {500, 44}, "ALERT");
    // What went wrong comes from the package service and may be long.
    Node* msg = ui::Message(alert.panel, "alertPopupMsg", {0, -10}, {520, 110}, "");
    ui::SpriteButton(alert.panel, "CLOSE_ALERT", {0, 102}, {200, 64}, ui::kGoldButton, {"OK"},
                     [mgr] { mgr->CLOSE_ALERT(); });
    mgr->alertPopup = alert.root;
    mgr->alertPopupMsg = msg;
    return mgr;
}

}  // namespace packages
