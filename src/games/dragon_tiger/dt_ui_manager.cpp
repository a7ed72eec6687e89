/*
 * Drives the table visuals that belong to no single seat: labels, banners, lights, fire and roars.
 * Other classes reach it through Inst, which is set from Awake until destruction, so they test it
 * for null first. Label, light and fire nodes may be left unset, since they are checked here or
 * pass through SetShown, which ignores null. The reset between rounds clears totals, cards, fire
 * and lights, while the roar is a timed task that hides its own pictures.
 */
#include "games/dragon_tiger/dt_ui_manager.h"

#include "games/common/round_banners.h"
#include "games/dragon_tiger/dt_exit_popup.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_online_user_manager.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "session/state.h"

DT_UI_Manager* DT_UI_Manager::Inst = nullptr;

DT_UI_Manager::~DT_UI_Manager() {
    // If a newer manager has already run Awake, destroying the old one must leave the newer Inst
    // in place.
    if (Inst == this) Inst = nullptr;
}

void DT_UI_Manager::Awake() { Inst = this; }

// Switches a node and its particle system, if it has one, together, so that callers need not know
// which nodes carry particles.
void DT_UI_Manager::SetShown(tv::Node* n, bool on) {
    if (!n) return;
    n->SetActive(on);
    if (n->particles) {
        if (on)
            n->particles->Play();
        else
            n->particles->Stop();
    }
}

void DT_UI_Manager::SET_PLAYED_TOTAL_CHIPS(const jv::Ref& totals) {
    const std::pair<const char*, tv::Node*> areas[] = {
        {"dragon", Txt_Total_Dragon_PlayCoin}, {"tie", Txt_Total_Tie_PlayCoin}, {"tiger", Txt_Total_Tiger_PlayCoin}};
    for (auto& [key, label] : areas) {
        const jv::Ref v = jv::Member(totals, key);
        // An absent side keeps its old text: totals holding only "tie" change that one label.
        if (v.type() == jv::Ref::Type::Absent || !label) continue;
        label->Txt().text = v.Text();
    }
}

void DT_UI_Manager::RESET_UI_NEXT_ROUDN() {
    for (tv::Node* label : {Txt_Total_Dragon_PlayCoin, Txt_Total_Tie_PlayCoin, Txt_Total_Tiger_PlayCoin})
        if (label) label->Txt().text.clear();
    if (DT_Manager::Inst) DT_Manager::Inst->RESET_CARD();
    Active_Fir_Anim(false);
    for (tv::Node* light : {DragonBox_Light, TigerBox_Light, TieBox_Light, Dragon_LightCard, Tiger_LightCard})
        SetShown(light, false);
}

void DT_UI_Manager::NEW_ROUND_START_STOP(int action, const std::string& screen) {
    (void)action;
    gamekit::PlayRoundBanner(Start_Bet_Anim, Stop_Bet_Anim, screen);
}

void DT_UI_Manager::START_VS_SCREEN(int open) {
    // The screen is looked up by name on each call, so no pointer to it is kept that could go
    // stale.
    tv::Node* vs = tv::Scenes().Find("VS_SCREEN");
    if (!vs || !GS::Inst) return;
    if (open == 1)
        GS::Inst->iTwin_Open(vs);
    else
        GS::Inst->iTwin_Close(vs, 0.1f);
}

void DT_UI_Manager::Active_Fir_Anim(bool on) {
    SetShown(Dragon_FirCard, on);
    SetShown(Tiger_FireCard, on);
}

void DT_UI_Manager::SetGameID(const std::string& id) {
    if (TxtGameID) TxtGameID->Txt().text = id;
}

// Dragon and tiger lights are set both ways, so "D" also puts out the tiger's. The tie light is
// only switched on here; it goes out in RESET_UI_NEXT_ROUDN, which therefore has to run between
// rounds.
void DT_UI_Manager::Active_Light_Anim(const std::string& code) {
    const bool dragon = code == "D", tiger = code == "T";
    SetShown(DragonBox_Light, dragon);
    SetShown(Dragon_LightCard, dragon);
    SetShown(TigerBox_Light, tiger);
    SetShown(Tiger_LightCard, tiger);
    if (!dragon && !tiger) SetShown(TieBox_Light, true);
    tv::Sched().Start(this, RoarSequence(code), "Roar");
}

// The code is taken by value because the coroutine outlives the call that starts it, and a
// reference to the caller's string could dangle after the first wait. The roar appears after 0.5 s
// and is hidden 1.3 s later, about 1.8 s in; a tie waits as long but shows nothing.
tv::Task DT_UI_Manager::RoarSequence(std::string code) {
    co_await tv::Wait{0.5};
    if (code == "D") {
        gamekit::PlaySFX_Others(dt_sfx::DragonRoar);
        SetShown(Dragon_ROR, true);
        if (Dragon_ROR) Dragon_ROR->Anim().Play(*Dragon_ROR, "Roar");
    } else if (code == "T") {
        gamekit::PlaySFX_Others(dt_sfx::TigerRoar);
        SetShown(Tiger_ROR, true);
        if (Tiger_ROR) Tiger_ROR->Anim().Play(*Tiger_ROR, "Roar");
    }
    co_await tv::Wait{1.3};
    SetShown(Dragon_ROR, false);
    SetShown(Tiger_ROR, false);
}

void DT_UI_Manager::BTN_GROUP_LIST() {
    if (DT_Online_User_Manager::Inst) DT_Online_User_Manager::Inst->Open();
}

void DT_UI_Manager::Exit_Game() {
    gamekit::PlaySFX(dt_sfx::Click);
    if (DT_Exit_Popup::Inst) DT_Exit_Popup::Inst->Open_Popup();
}
