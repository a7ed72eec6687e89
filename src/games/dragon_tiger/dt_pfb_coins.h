#pragma once
// A chip token on the Dragon Tiger table (the kit's): at the payout it
// gathers on the winning side's chip point in 0.5 s, then after 0.7 s and a
// random 0.3 s to 0.5 s flies to a winner.
#include "games/table/chip_token.h"

// One scene unit of the table in layout pixels: chips land within 1.1 units
// of their area's point.
inline constexpr float kDT_SceneUnit = tablekit::kSceneUnit;
inline constexpr float kDT_ChipSize = 46.f;

class DT_PFB_COINS : public tablekit::ChipToken {
public:
    DT_PFB_COINS();
};

// Makes a token under `area`, at the template's size (scale 0.4).
tv::Node* DT_MakeCoin(tv::Node* area);
