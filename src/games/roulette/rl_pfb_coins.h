#pragma once
// A chip token on the Roulette table (the kit's): at the payout it shows
// itself again, gathers at the total-bet icon in 0.7 s, then after 0.75 s
// and a random 0.5 s to 1.0 s shrinks away on its flight to a winner.
#include "games/table/chip_token.h"

inline constexpr float kRL_ChipSize = 22.f;

class Roullate_PFB_Coins : public tablekit::ChipToken {
public:
    Roullate_PFB_Coins();
};

// Makes a token under the spot `area`, at the template's size (scale 0.4).
tv::Node* RL_MakeCoin(tv::Node* area);
