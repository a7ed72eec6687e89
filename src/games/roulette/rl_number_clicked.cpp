/*
 * Runs one bet spot from hub events: Awake takes its name and highlight from the node, and the
 * subscriptions last from OnEnable to OnDisable.
 */
#include "games/roulette/rl_number_clicked.h"

#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_manager.h"
#include "platform/tween/tween.h"

void Roullate_NumberClicked::Awake() {
    MyBetSelected = node->name;
    // The highlight must stay the first child. A spot without children still bets, only without a
    // glow.
    if (!node->children.empty()) {
        Glow = node->children.front().get();
        Glow_Anim = Glow;
        Glow->Hide();
    }
}

void Roullate_NumberClicked::OnEnable() {
    select_ =
        Roullate_EventSetup::_Roullate_BetSelect_SEND.Subscribe([this](const std::string& name) { IM_SELECTED(name); });
    reset_ = Roullate_EventSetup::_RESET_ALL_GLOW.Subscribe([this] { HideGlow(); });
}

// The handlers capture this, so they are dropped here; a disabled spot neither lights up nor bets.
void Roullate_NumberClicked::OnDisable() {
    select_.Reset();
    reset_.Reset();
}

std::string Roullate_NumberClicked::BetId() const { return rl_bets::BetIdOf(MyBetSelected); }

void Roullate_NumberClicked::IM_SELECTED(const std::string& spotName) {
    if (spotName != MyBetSelected) {
        HideGlow();
        return;
    }
    marked_ = true;
    if (Glow) {
        // A glow animation may still be changing the highlight, so it is stopped before the alpha
        // is restored.
        tv::Tweens().KillTarget(Glow);
        Glow->alpha = 1;
        Glow->Show();
    }
    if (Roullate_Manager::Inst) Roullate_Manager::Inst->USER_SEND_BET(rl_bets::BetIdOf(spotName));
}

void Roullate_NumberClicked::HideGlow() {
    marked_ = false;
    if (!Glow) return;
    tv::Tweens().KillTarget(Glow);
    Glow->alpha = 1;
    Glow->Hide();
}
