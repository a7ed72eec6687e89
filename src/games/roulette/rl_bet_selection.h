#pragma once
// One chip button of the chip row (the kit's): touching it selects its value
// for the player's next bets and greys out every other chip button, without
// a sound. "Coin_10" starts selected.
#include "games/table/chip_button.h"

class Roullate_BetSelection : public tablekit::ChipButton {
public:
    Roullate_BetSelection();
};
