#include "games/roulette/rl_pfb_coins.h"

#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_event_setup.h"

namespace {
tablekit::ChipTokenPolicy Policy() {
    tablekit::ChipTokenPolicy p;
    p.hub = &Roullate_EventSetup::Hub();
    p.sprite = RL_ChipSprite;
    p.gatherSeconds = 0.7f;
    p.pause = 0.75;
    p.pauseLo = 0.5f;
    p.pauseHi = 1.0f;
    p.showOnGather = true;
    p.shrinkSpeed = 3;
    return p;
}
}  // namespace

Roullate_PFB_Coins::Roullate_PFB_Coins() : ChipToken(Policy()) {}

tv::Node* RL_MakeCoin(tv::Node* area) {
    tv::Node* token = tv::MakeNode(area, "PFB_COINS", {0, 0}, {kRL_ChipSize, kRL_ChipSize});
    token->scale = {0.4f, 0.4f};
    token->blocksRaycasts = false;
    tv::Node* img = tv::MakeNode(token, "MyCoin_IMG", {0, 0}, {kRL_ChipSize, kRL_ChipSize});
    img->blocksRaycasts = false;
    img->Img().sprite = RL_Asset("chip_blank.svg");  // a bet without artwork of its own
    auto* coin = token->AddBehaviour<Roullate_PFB_Coins>();
    coin->MyCoin_IMG = img;
    return token;
}
