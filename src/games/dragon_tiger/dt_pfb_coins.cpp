#include "games/dragon_tiger/dt_pfb_coins.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_random.h"
#include "platform/tween/tween.h"

void DT_PFB_COINS::OnEnable() {
    kill_ = DT_EventSetup::_DT_PFB_COIN_KILL.Subscribe([this] { Kill(); });
    move_ = DT_EventSetup::_DT_PFB_COIN_WIN_MOVE.Subscribe([this] { WinMove(); });
}

void DT_PFB_COINS::OnDisable() {
    kill_.Reset();
    move_.Reset();
}

void DT_PFB_COINS::SetArtwork(const std::string& amountText) {
    artwork = amountText;
    if (!MyCoin_IMG) return;
    MyCoin_IMG->DestroyChildren();  // the template's plain chip
    MyCoin_IMG->Img().enabled = true;
    MyCoin_IMG->Img().sprite = DT_ChipSprite(amountText);
}

void DT_PFB_COINS::Kill() { node->Destroy(); }

void DT_PFB_COINS::WinMove() { tv::Sched().Start(this, PayoutFlight(), "PayoutFlight"); }

tv::Task DT_PFB_COINS::PayoutFlight() {
    DT_Manager* dm = DT_Manager::Inst;
    DT_PlayerManager* pm = DT_PlayerManager::Inst;
    if (!dm || !pm) co_return;
    tv::Node* gather = dm->Win_Side == "dragon"  ? pm->Dragon_Coin_Local_OBJ
                       : dm->Win_Side == "tiger" ? pm->Tiger_Coin_Local_OBJ
                                                 : pm->Tie_Coin_Local_OBJ;
    tv::Tweens().KillTarget(node);  // a bet flight still under way ends here
    if (gather) tv::Tweens().MoveWorld(node, gather->WorldPosition(), 0.5f)->SetEase(tv::Ease::OutExpo);
    if (dm->TargetList.empty()) co_return;
    co_await tv::Wait{0.7 + DT_Uniform(0.3f, 0.5f)};
    // The scene's controllers outlive every token, but the list may have been
    // replaced by a later payout in the meantime, and a seat may have gone.
    if (!DT_Manager::Inst) co_return;
    std::vector<tv::Node*> targets;
    for (const auto& t : DT_Manager::Inst->TargetList)
        if (tv::Node* n = t.get(); n && !n->PendingDestroy()) targets.push_back(n);
    if (targets.empty()) co_return;
    tv::Node* to = targets[DT_Pick(targets.size())];
    tv::Tweens().KillTarget(node);
    tv::Tweens().MoveWorld(node, to->WorldPosition(), 1.0f)->SetEase(tv::Ease::OutExpo);
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->Play_DiductionAnimation();
}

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
