/*
 * Makes a row of chip buttons act as one exclusive choice without any button knowing the others. A
 * touch only sends the button's name through the hub; each subscribed button, the touched one
 * included, then compares it with its own name and lights or greys itself. The chosen button also
 * writes its value and marker positions into the table.
 */
#include "games/table/chip_button.h"

#include "games/table/table.h"

namespace tablekit {

namespace {
void Collect(tv::Node* n, std::vector<std::pair<tv::Ref<tv::Node>, tv::Color>>& out) {
    if (n->image) out.push_back({n, n->image->color});
    for (auto& c : n->children) Collect(c.get(), out);
}
}  // namespace

ChipButton::ChipButton(ChipButtonPolicy policy) : policy_(std::move(policy)) {}

void ChipButton::Awake() { MyBetSelected = node->name; }

void ChipButton::OnEnable() {
    if (policy_.hub && policy_.hub->betSelect)
        sub_ = policy_.hub->betSelect->Subscribe([this](const std::string& name) { IM_SELECTED(name); });
}

void ChipButton::OnDisable() { sub_.Reset(); }

void ChipButton::Start() {
    node->Btn().onClick = [this] { ON_Box_Click(); };
    MyBetSelected = node->name;
    art_.clear();
    // The base colours must be read before the first tint below; read later, they would already
    // contain the grey.
    Collect(node, art_);
    if (MyBetSelected == policy_.first)
        Select(false);
    else
        SetTint(kUnselected);
}

void ChipButton::ON_Box_Click() {
    policy_.click.Play();
    if (policy_.hub && policy_.hub->betSelect) policy_.hub->betSelect->Invoke(MyBetSelected);
}

void ChipButton::IM_SELECTED(const std::string& chipName) {
    if (chipName == MyBetSelected) {
        Select(true);
    } else {
        Selected = false;
        SetTint(kUnselected);
    }
}

void ChipButton::Select(bool withSound) {
    if (withSound) policy_.click.Play();
    Selected = true;
    SetTint(kSelected);
    Table* table = Table::Inst;
    // Without a table the button still counts as chosen and is tinted, but no bet amount is
    // stored.
    if (!table) return;
    table->Selected_Bet_Amount = MyValue;
    const tv::Vec2 at = node->WorldPosition();
    for (tv::Node* marker : {table->Selected_Bet_Ring, table->Selected_Bet_Tick})
        if (marker) marker->SetWorldPosition(at);
}

void ChipButton::SetTint(tv::Color c) {
    tint_ = c;
    // Multiplying the stored base rather than the current colour lets repeated changes return to
    // the exact original.
    for (auto& [art, base] : art_)
        if (tv::Node* n = art.get(); n && n->image) n->image->color = base * c;
}

}  // namespace tablekit
