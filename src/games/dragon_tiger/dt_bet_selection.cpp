#include "games/dragon_tiger/dt_bet_selection.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_sound_manager.h"

namespace {
void Collect(tv::Node* n, std::vector<std::pair<tv::Ref<tv::Node>, tv::Color>>& out) {
    if (n->image) out.push_back({n, n->image->color});
    for (auto& c : n->children) Collect(c.get(), out);
}
}  // namespace

void DT_BetSelection::Awake() { MyBetSelected = node->name; }

void DT_BetSelection::OnEnable() {
    sub_ = DT_EventSetup::_DT_BetSelect.Subscribe([this](const std::string& name) { IM_SELECTED(name); });
}

void DT_BetSelection::OnDisable() { sub_.Reset(); }

void DT_BetSelection::Start() {
    node->Btn().onClick = [this] { ON_Box_Click(); };
    MyBetSelected = node->name;
    art_.clear();
    Collect(node, art_);
    if (MyBetSelected == "Coin_10")
        Select(false);
    else
        SetTint(kUnselected);
}

void DT_BetSelection::ON_Box_Click() {
    DT_PlaySFX(0);
    DT_EventSetup::BetSelect(MyBetSelected);
}

void DT_BetSelection::IM_SELECTED(const std::string& chipName) {
    if (chipName == MyBetSelected) {
        Select(true);
    } else {
        Selected = false;
        SetTint(kUnselected);
    }
}

void DT_BetSelection::Select(bool withSound) {
    if (withSound) DT_PlaySFX(0);
    Selected = true;
    SetTint(kSelected);
    DT_Manager* dm = DT_Manager::Inst;
    if (!dm) return;
    dm->Selected_Bet_Amount = MyValue;
    const tv::Vec2 at = node->WorldPosition();
    for (tv::Node* marker : {dm->Selected_Bet_Ring, dm->Selected_Bet_Tick})
        if (marker) marker->SetWorldPosition(at);
}

void DT_BetSelection::SetTint(tv::Color c) {
    tint_ = c;
    for (auto& [art, base] : art_)
        if (tv::Node* n = art.get(); n && n->image) n->image->color = base * c;
}
