/*
 * Gives the kit's seat manager what is particular to this table: which node a bet's side means,
 * where its chips land and where the area totals are shown.
 */
#include "games/dragon_tiger/dt_player_manager.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"

DT_PlayerManager::DT_PlayerManager()
    : Named({.events = "DRAGON_TIGER", .hub = &DT_EventSetup::Hub(), .chipPlaced = dt_sfx::Chip, .scatter = 1.1f}) {}

// The match is exact, so "Tie" gives nullptr, as does a known side whose node has not been set.
tv::Node* DT_PlayerManager::AreaOf(const std::string& side) const {
    if (side == "dragon") return DragonBox;
    if (side == "tie") return TieBox;
    if (side == "tiger") return TigerBox;
    return nullptr;
}

tv::Node* DT_PlayerManager::ChipPointOf(const std::string& side) const {
    if (side == "dragon") return Dragon_Coin_Local_OBJ;
    if (side == "tie") return Tie_Coin_Local_OBJ;
    if (side == "tiger") return Tiger_Coin_Local_OBJ;
    return nullptr;
}

tv::Node* DT_PlayerManager::LandingPoint(const std::string& side, bool fromSeat) const {
    return fromSeat ? AreaOf(side) : ChipPointOf(side);
}

void DT_PlayerManager::ShowTotals(const jv::Ref& bet) {
    // Totals that arrive before the UI manager's Awake or after its destruction are dropped.
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->SET_PLAYED_TOTAL_CHIPS(bet);
}
