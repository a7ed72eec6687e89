/*
 * Sets Roulette's policies on the kit's seats and seat manager, and tells them where a bet's chips
 * belong.
 */
#include "games/roulette/rl_player_manager.h"

#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/json/value.h"

Roullate_Player::Roullate_Player() : Seat(tablekit::SeatPolicy{&Roullate_EventSetup::Hub(), "Roullate_Player"}) {}

// The scatter is in scene units: 0.5 at 4 pixels a unit is 2 layout pixels.
Roullate_PlayerManager::Roullate_PlayerManager()
    : Named({.events = "ROULETTE",
             .hub = &Roullate_EventSetup::Hub(),
             .chipPlaced = rl_sfx::Chip,
             .scatter = 0.5f,
             .unit = Roullate_PlayerManager::kSceneUnit,
             .flightSeconds = 1.5f,
             .hideOthersAfter = 1.1,
             .localKeepsMark = true}) {}

tv::Node* Roullate_PlayerManager::AreaOf(const std::string& side) const {
    return Roullate_Manager::Inst ? Roullate_Manager::Inst->SpotNamed(rl_bets::SpotName(side)) : nullptr;
}

// An unknown bet id gives nullptr. The unnamed flag is ignored, so a chip lands at the same point
// whether or not it comes from a seat.
tv::Node* Roullate_PlayerManager::LandingPoint(const std::string& side, bool) const {
    tv::Node* spot = AreaOf(side);
    tv::Node* point = spot ? spot->FindChild("ChipPoint") : nullptr;
    return point ? point : spot;
}

// A broadcast without "total_bet" leaves the shown total as it is.
void Roullate_PlayerManager::ShowTotals(const jv::Ref& bet) {
    // The table's total, as the server writes it.
    if (const jv::Ref total = jv::Member(bet, "total_bet"); total.type() != jv::Ref::Type::Absent)
        if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->SetTotalBet(total.Text());
}
