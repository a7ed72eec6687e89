#include "games/roulette/rl_player_manager.h"

#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/json/value.h"

namespace {
tablekit::SeatManagerPolicy Policy() {
    tablekit::SeatManagerPolicy p;
    p.events = "ROULETTE";
    p.hub = &Roullate_EventSetup::Hub();
    p.chipPlaced = rl_sfx::Chip;
    p.scatter = 0.5f;
    p.landingOffset = {0, -1};  // one unit up the felt
    p.unit = Roullate_PlayerManager::kSceneUnit;
    p.flightSeconds = 1.5f;
    p.hideOthersAfter = 1.1;
    p.localKeepsMark = true;
    return p;
}
}  // namespace

Roullate_Player::Roullate_Player() : Seat(tablekit::SeatPolicy{&Roullate_EventSetup::Hub(), "Roullate_Player"}) {}

Roullate_PlayerManager::Roullate_PlayerManager() : Named(Policy()) {}

tv::Node* Roullate_PlayerManager::AreaOf(const std::string& side) const {
    return Roullate_Manager::Inst ? Roullate_Manager::Inst->SpotNamed(rl_bets::SpotName(side)) : nullptr;
}

void Roullate_PlayerManager::ShowTotals(const Json& bet) {
    // The table's total, as the server writes it.
    if (const Json* total = jv::Member(bet, "total_bet"))
        if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->SetTotalBet(jv::Text(*total));
}
