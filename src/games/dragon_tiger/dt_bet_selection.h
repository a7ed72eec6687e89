#pragma once
// One chip button of the chip row (the kit's): touching it clicks, selects
// its value for the player's next bets and greys out every other chip
// button. "Coin_10" starts selected.
#include "games/table/chip_button.h"

class DT_BetSelection : public tablekit::ChipButton {
public:
    DT_BetSelection();
};
