/*
 * Binds the kit's chip token to this table's event hub and chip artwork, and builds such tokens
 * under a given node.
 */
#include "games/dragon_tiger/dt_pfb_coins.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_event_setup.h"

DT_PFB_COINS::DT_PFB_COINS() : ChipToken({.hub = &DT_EventSetup::Hub(), .sprite = DT_ChipSprite}) {}

tv::Node* DT_MakeCoin(tv::Node* area) {
    return tablekit::MakeToken<DT_PFB_COINS>(area, kDT_ChipSize, [](tv::Node* img) {
        img->Img().enabled = false;
        dt_art::Chip(img, "", kDT_ChipSize);
    });
}
