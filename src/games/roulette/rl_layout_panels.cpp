// The Roulette scene's pop-ups and overlays: the wait for the next round,
// the online users, the slide-in menu with its rules, and the leave dialog;
// and the small pieces the other builders share.
#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_exit_popup.h"
#include "games/roulette/rl_layout_parts.h"
#include "games/roulette/rl_manu.h"
#include "games/roulette/rl_online_user_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "games/common/game_layout.h"
#include "session/overlays.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace rl_layout {

std::string Say(const char* label, const char* english) { return labels::Say("Roulette", label, english); }

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    Node* n = ui::Picture(parent, name, pos, size, asset.empty() ? std::string() : RL_Asset(asset));
    n->blocksRaycasts = false;
    return n;
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    return ui::OnClick(ui::Panel(parent, name, pos, {58, 58}, {ui::kVelvetButton, ui::kRound, 3, ui::kGold}),
                       std::move(onClick));
}

void PictureMask(Node* parent, Vec2 pos, float side, Color behind) {
    const float inner = side * 0.49f, outer = side * 0.72f;
    Node* ring = ui::Panel(parent, "Pic_Mask", pos, {2 * outer, 2 * outer},
                           {ui::Fill(ui::kClear), ui::kRound, outer - inner, behind});
    ring->blocksRaycasts = false;
}

void AddChaalState(Node* n) {
    n->Anim().states["LeftPlayerChaalAnim"] = [](Node& a) {
        tv::Tweens().KillTarget(&a);
        a.scale = {1, 1};
        auto seq = tv::Tweens().Sequence(&a);
        seq->Append(tv::Tweens().Scale(&a, {1.16f, 1.16f}, 0.12f)->SetEase(tv::Ease::OutQuad));
        seq->Append(tv::Tweens().Scale(&a, {1, 1}, 0.22f)->SetEase(tv::Ease::OutBack));
    };
}

namespace {

void OnlineRow(Node* row) {
    row->size = {520, 64};
    row->blocksRaycasts = false;
    ui::ApplyLook(row, {ui::Fill(kRowFill.WithAlpha(0.95f)), 12, 1, ui::kGold.WithAlpha(0.35f)});
    auto* r = row->AddBehaviour<PFB_Online_Roulate_User>();
    Node* pic = Pic(row, "Pic", {-206, 0}, {46, 46}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    r->UserPIC = pic->AddBehaviour<IMGLoader>();
    PictureMask(pic, {0, 0}, 46, kRowFill);
    r->Vip_Ring = Pic(row, "Vip_Ring", {-206, 0}, {70, 70}, "vip/ring_0.svg");
    r->Txt_Name = ui::Label(row, "Txt_Name", {-52, 0}, {220, 30}, "", 21, ui::kWhite, true, tv::HAlign::Left);
    Pic(row, "Coin", {104, 0}, {26, 26}, "common/coin.svg");
    r->TXt_Chips = ui::Label(row, "TXt_Chips", {182, 0}, {130, 30}, "", 21, ui::kGold, true, tv::HAlign::Right);
}

}  // namespace

void BuildWaitPopup(Node& root, Roullate_UI_Manager* ui) {
    // Over the felt, which takes no bets until the next round opens; it lets
    // every tap through.
    Node* wait = ui::Panel(&root, "Wait_For_NewRound", {192, -120}, {480, 118},
                           {ui::Fill(Color::Rgb(0x0a3a22, 0.97f), Color::Rgb(0x02160c, 0.97f)), 22, 3, ui::kGold});
    wait->blocksRaycasts = false;
    ui::Label(wait, "Title", {0, -20}, {430, 40}, Say("Txt_Wait_Title", "PLEASE WAIT"), 30, ui::kGold, true);
    ui::Label(wait, "Message", {0, 22}, {430, 30}, Say("Txt_Wait_Message", "The next round starts soon"), 21,
              ui::kCream);
    wait->Hide();
    ui->Wait_For_NewRound = wait;
}

void BuildOnlineUsers(Node& root) {
    ui::Popup p = ui::BuildPopup(&root, "Online_User_Panel",
                                 ui::PopupSpec({600, 560})
                                     .Framed(kFrame, Say("Txt_Online_Title", "PLAYERS AT THE TABLE"))
                                     .WithClose("BTN_CLOSE"));
    auto* online = p.root->AddBehaviour<Roullate_Online_User_Manager>();
    online->Panel = p.root;
    ui::OnClick(p.close, [online] { online->BTN_CLOSE(); });
    online->List = ui::BuildScrollList(p.panel, "User_List", {0, 30}, {540, 460}, "DataParent");
    online->List->rowHeight = 64;
    online->DataParent = online->List->content;
    online->PFB_Online_User = [](Node* parent) {
        Node* row = parent->Add("PFB_Online_Roulate_User");
        OnlineRow(row);
        return row;
    };
}

void BuildMenuAndRules(Node& root, Roullate_UI_Manager* ui) {
    gamekit::MenuLayout menu;
    menu.node = "Roullate_Manu";
    menu.look = {ui::Fill(Color::Rgb(0x0a3a22, 0.98f), Color::Rgb(0x021a0f, 0.99f)), 0, 3, ui::kGold};
    menu.onLobby = [ui](gamekit::Menu&) { ui->Exit_Game(); };
    menu.rulesIcon = RL_Asset("icon_wheel.svg");
    Roullate_Manu* manu = gamekit::BuildMenu<Roullate_Manu>(root, menu);

    gamekit::RulesLayout rules;
    rules.title = Say("Txt_Rules_Title", "ROULETTE RULES");
    const std::pair<const char*, const char*> paragraphs[] = {
        {"Txt_Rule_1", "The wheel has 37 pockets, 0 to 36. Each round one number wins."},
        {"Txt_Rule_2", "Pick a chip below the table, then touch a number or an outside bet while the countdown runs."},
        {"Txt_Rule_3", "A single number pays 35 to 1. A dozen or a column pays 2 to 1."},
        {"Txt_Rule_4", "Red or black, odd or even, 1 to 18 or 19 to 36 pay 1 to 1. On 0 every outside bet loses."},
        {"Txt_Rule_5", "The ball lands in the winning pocket, the winning spots glow and the chips go to the winners."},
    };
    for (const auto& [label, english] : paragraphs) rules.paragraphs.push_back(Say(label, english));
    for (Color c : {Color::Rgb(0xd42a32), Color::Rgb(0x2e2e36), Color::Rgb(0x22b062)})
        rules.bullets.push_back({ui::Fill(c), ui::kRound, 2, ui::kGold});
    gamekit::BuildRules(root, manu, kFrame, rules);
}

void BuildLeaveDialog(Node& root) {
    gamekit::BuildLeaveDialog<Roullate_Exit_Popup>(
        root, kFrame,
        {.node = "Roullate_Exit_Popup",
         .title = Say("Txt_Leave_Title", "LEAVE TABLE"),
         .message = Say("Txt_Leave_Message", "Leave the table and go back to the lobby?"),
         .leave = Say("Txt_Leave_Yes", "LEAVE"),
         .stay = Say("Txt_Leave_No", "STAY")});
}

}  // namespace rl_layout
