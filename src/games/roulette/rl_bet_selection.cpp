/*
 * Configures the kit's chip button with Roulette's event hub, a default effect and the initial
 * chip.
 */
#include "games/roulette/rl_bet_selection.h"

#include "games/roulette/rl_event_setup.h"

Roullate_BetSelection::Roullate_BetSelection()
    : ChipButton(tablekit::ChipButtonPolicy{&Roullate_EventSetup::Hub(), gamekit::Effect{}, "Coin_10"}) {}
