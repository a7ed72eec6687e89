/*
 * Gives the kit's chip token Roulette's timings and pictures, and makes such tokens for the table.
 */
#include "games/roulette/rl_pfb_coins.h"

#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_event_setup.h"

// The fixed and random pauses add up: a gathered chip waits between 1.25 s and 1.75 s.
Roullate_PFB_Coins::Roullate_PFB_Coins()
    : ChipToken({.hub = &Roullate_EventSetup::Hub(),
                 .sprite = RL_ChipSprite,
                 .gatherSeconds = 0.7f,
                 .pause = 0.75,
                 .pauseLo = 0.5f,
                 .pauseHi = 1.0f,
                 .showOnGather = true,
                 .shrinkSpeed = 3}) {}

tv::Node* RL_MakeCoin(tv::Node* area) {
    // A bet without artwork of its own shows the blank chip.
    return tablekit::MakeToken<Roullate_PFB_Coins>(
        area, kRL_ChipSize, [](tv::Node* img) { img->Img().sprite = RL_Asset("chip_blank.svg"); });
}
