#include "games/dragon_tiger/dt_pfb_coins.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_event_setup.h"

namespace {
tablekit::ChipTokenPolicy Policy() {
    tablekit::ChipTokenPolicy p;
    p.hub = &DT_EventSetup::Hub();
    p.sprite = DT_ChipSprite;
    p.gatherSeconds = 0.5f;
    p.pause = 0.7;
    p.pauseLo = 0.3f;
    p.pauseHi = 0.5f;
    return p;
}
}  // namespace

DT_PFB_COINS::DT_PFB_COINS() : ChipToken(Policy()) {}

tv::Node* DT_MakeCoin(tv::Node* area) {
    tv::Node* token = tv::MakeNode(area, "PFB_COINS", {0, 0}, {kDT_ChipSize, kDT_ChipSize});
    token->scale = {0.4f, 0.4f};
    token->blocksRaycasts = false;
    tv::Node* img = tv::MakeNode(token, "MyCoin_IMG", {0, 0}, {kDT_ChipSize, kDT_ChipSize});
    img->blocksRaycasts = false;
    img->Img().enabled = false;
    dt_art::Chip(img, "", kDT_ChipSize);
    auto* coin = token->AddBehaviour<DT_PFB_COINS>();
    coin->MyCoin_IMG = img;
    return token;
}
