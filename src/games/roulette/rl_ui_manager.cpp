/*
 * Writes the table's texts and passes pop-up and button calls on to the shared UI code and the
 * other managers. Nodes and singletons are checked before use, so a call whose target is null does
 * nothing. Other classes, such as the countdown, reach this one through Inst, which is set in
 * Awake.
 */
#include "games/roulette/rl_ui_manager.h"

#include "games/common/round_banners.h"
#include "games/roulette/rl_exit_popup.h"
#include "games/roulette/rl_online_user_manager.h"
#include "platform/json/value.h"
#include "platform/scene/scene_manager.h"
#include "session/state.h"
#include "ui/popup.h"

Roullate_UI_Manager* Roullate_UI_Manager::Inst = nullptr;

Roullate_UI_Manager::~Roullate_UI_Manager() {
    // Cleared only if it still points here, so destroying an old manager leaves a newer one
    // registered.
    if (Inst == this) Inst = nullptr;
}

void Roullate_UI_Manager::Awake() { Inst = this; }

void Roullate_UI_Manager::Start() {
    if (TxtVersion && Config::Inst) TxtVersion->Txt().text = "V " + jv::ShortestFloat(Config::Inst->Version);
}

void Roullate_UI_Manager::SetGameID(const std::string& id) {
    if (TxtGameID) TxtGameID->Txt().text = id;
}

void Roullate_UI_Manager::SetTotalBet(const std::string& text) {
    if (Txt_TotalBet) Txt_TotalBet->Txt().text = text;
}

void Roullate_UI_Manager::Wait_Next_Round_POP(int open) {
    if (!Wait_For_NewRound) return;
    // Any value other than 1 closes the pop-up, not just 0.
    if (open == 1)
        ui::Open(Wait_For_NewRound);
    else
        ui::Close(Wait_For_NewRound, 0.2f);
}

void Roullate_UI_Manager::NEW_ROUND_START_STOP(int action, const std::string& screen) {
    (void)action;
    gamekit::PlayRoundBanner(Start_Bet_Anim, Stop_Bet_Anim, screen);
}

void Roullate_UI_Manager::close_START_STOP() {
    // Looked up by name at each call; a scene without it is left alone.
    if (tv::Node* vs = tv::Scenes().Find("VS_SCREEN")) ui::Close(vs, 0.1f);
}

void Roullate_UI_Manager::BTN_GROUP_LIST() {
    if (Roullate_Online_User_Manager::Inst) Roullate_Online_User_Manager::Inst->Open();
}

void Roullate_UI_Manager::Exit_Game() {
    if (Roullate_Exit_Popup::Inst) Roullate_Exit_Popup::Inst->Open_Popup();
}
