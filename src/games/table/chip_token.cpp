/*
 * Drives one chip from its creation to the payout by listening to two hub events, one that
 * destroys it and one that starts its payout flight. The flight is a scheduled task that looks up
 * the table and seat manager through their Inst pointers, and checks them again after its wait.
 * Subscriptions last only while the token is enabled.
 */
#include "games/table/chip_token.h"

#include "games/table/seat_manager.h"
#include "games/table/table.h"
#include "platform/tween/tween.h"

namespace tablekit {

tv::Node* TokenNodes(tv::Node* area, float size, tv::Node*& img) {
    tv::Node* token = tv::MakeNode(area, "PFB_COINS", {0, 0}, {size, size});
    token->scale = {0.4f, 0.4f};
    token->blocksRaycasts = false;
    img = tv::MakeNode(token, "MyCoin_IMG", {0, 0}, {size, size});
    img->blocksRaycasts = false;
    return token;
}

ChipToken::ChipToken(ChipTokenPolicy policy) : policy_(std::move(policy)) {}

void ChipToken::OnEnable() {
    if (!policy_.hub) return;
    if (policy_.hub->coinKill) kill_ = policy_.hub->coinKill->Subscribe([this] { Kill(); });
    if (policy_.hub->coinWinMove) move_ = policy_.hub->coinWinMove->Subscribe([this] { WinMove(); });
}

void ChipToken::OnDisable() {
    kill_.Reset();
    move_.Reset();
}

void ChipToken::SetArtwork(const std::string& amountText) {
    artwork = amountText;
    if (!MyCoin_IMG) return;
    MyCoin_IMG->DestroyChildren();  // the template's plain chip
    MyCoin_IMG->Img().enabled = true;
    // Without a sprite function in the policy the amount text itself serves as the sprite name.
    MyCoin_IMG->Img().sprite = policy_.sprite ? policy_.sprite(amountText) : amountText;
}

void ChipToken::Kill() { node->Destroy(); }

void ChipToken::WinMove() { tv::Sched().Start(this, PayoutFlight(), "PayoutFlight"); }

tv::Task ChipToken::PayoutFlight() {
    Table* table = Table::Inst;
    if (!table || !SeatManager::Inst) co_return;
    tv::Node* gather = table->GatherPoint();
    if (policy_.showOnGather) node->Show();
    tv::Tweens().KillTarget(node);  // a bet flight still under way ends here
    if (gather)
        tv::Tweens().MoveWorld(node, gather->WorldPosition(), policy_.gatherSeconds)->SetEase(tv::Ease::OutExpo);
    if (table->TargetList.empty()) co_return;
    // The gathering move is not awaited, so this wait runs alongside it. With the default policy
    // it lasts 0.7 + 0.3 to 0.5, that is 1.0 to 1.2 s, which leaves the 0.5 s gathering time to
    // finish.
    co_await tv::Wait{policy_.pause + Uniform(policy_.pauseLo, policy_.pauseHi)};
    // The scene's controllers outlive every token, but the list may have been
    // replaced by a later payout in the meantime, and a seat may have gone.
    if (!Table::Inst) co_return;
    std::vector<tv::Node*> targets;
    for (const auto& t : Table::Inst->TargetList)
        if (tv::Node* n = t.get(); n && !n->PendingDestroy()) targets.push_back(n);
    if (targets.empty()) co_return;
    tv::Node* to = targets[Pick(targets.size())];
    // Ends a gathering move that a long gatherSeconds may have left running, so that two moves
    // don't pull at the node.
    tv::Tweens().KillTarget(node);
    if (policy_.shrinkSpeed > 0)
        tv::Tweens().ScaleAtSpeed(node, {0, 0}, policy_.shrinkSpeed)->SetEase(tv::Ease::Linear);
    tv::Tweens().MoveWorld(node, to->WorldPosition(), 1.0f)->SetEase(tv::Ease::OutExpo);
    // Runs as the last flight starts, not when it lands, and once for each token that gets this
    // far; the Played_Chips mark keeps a seat from adding its win twice.
    if (SeatManager::Inst) SeatManager::Inst->Play_DiductionAnimation();
}

}  // namespace tablekit
