/*
 * Gives the kit's chip button this game's hub, click sound and starting chip.
 */
#include "games/dragon_tiger/dt_bet_selection.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_sound_manager.h"

DT_BetSelection::DT_BetSelection()
    : ChipButton(tablekit::ChipButtonPolicy{&DT_EventSetup::Hub(), dt_sfx::kClick, "Coin_10"}) {}
