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

ui::Popup TablePopup(Node* root, const std::string& name, Vec2 panelSize, const std::string& title,
                     const std::string& closeName) {
    ui::PopupSpec spec(panelSize);
    spec.Drawn(ui::kFeltPanel);
    if (!closeName.empty()) spec.WithClose(closeName).CloseAt({panelSize.x * 0.5f - 38, -panelSize.y * 0.5f + 36}, 54);
    ui::Popup p = ui::BuildPopup(root, name, spec);
    ui::TitleBand(p.panel, "Header", {0, -panelSize.y * 0.5f + 36}, {panelSize.x - 140, 50}, title, 26);
    if (p.close) p.close->SetAsLastSibling();
    return p;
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

void MenuRow(Node* menu, const std::string& name, float y, const std::string& icon, const std::string& text,
             Node*& label, std::function<void()> onClick, Node** toggle = nullptr) {
    Node* b = ui::OnClick(ui::Panel(menu, name, {0, y}, {264, 70}, ui::kBarButton), std::move(onClick));
    ui::AddIcon(b, RL_Asset(icon), {-96, 0}, {50, 50});
    label = ui::Label(b, "Txt", {4, 0}, {120, 34}, text, 24, ui::kCream, true, tv::HAlign::Left);
    if (toggle) {
        *toggle = ui::Picture(b, "Toggle", {86, 0}, {76, 36}, ui::kToggleOff);
        (*toggle)->blocksRaycasts = false;
    }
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
    ui::Popup p = TablePopup(&root, "Online_User_Panel", {600, 560}, Say("Txt_Online_Title", "PLAYERS AT THE TABLE"),
                             "BTN_CLOSE");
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

Roullate_Manu* BuildMenu(Node& root, Roullate_UI_Manager* ui) {
    Node* source = tv::MakeNode(&root, "SettingSource", {-820, 0}, {10, 10});
    source->blocksRaycasts = false;
    Node* anchor = tv::MakeNode(&root, "SettingDestination", {-480, 0}, {10, 10});
    anchor->blocksRaycasts = false;
    Node* menu = ui::Panel(&root, "Roullate_Manu", source->position, {320, 720},
                           {ui::Fill(Color::Rgb(0x0a3a22, 0.98f), Color::Rgb(0x021a0f, 0.99f)), 0, 3, ui::kGold});
    menu->Img().raycastTarget = true;
    auto* settings = menu->AddBehaviour<Roullate_Manu>();
    ui::Picture(menu, "Logo", {0, -270}, {230, 100}, ui::kLogoSprite, true);
    ui::CloseButton(
        menu, "Close_Manu", {122, -330}, [settings] { settings->Close_Manu(); }, 58);
    // Built in English: the stored language replaces the words when the menu starts.
    MenuRow(menu, "Exit_Game", -150, "common/back.svg", "Lobby", settings->TxtM_Lobby, [ui] { ui->Exit_Game(); });
    MenuRow(menu, "Rules_Open", -66, "icon_wheel.svg", "Rules", settings->TxtM_Rules,
            [settings] { settings->Rules_Open(); });
    MenuRow(
        menu, "Music_ON_OFF", 18, "lobby/music_on.svg", "Music", settings->TxtM_Music,
        [settings] { settings->Music_ON_OFF(); }, &settings->IMG_MUSIC);
    MenuRow(
        menu, "Sound_ON_OFF", 102, "lobby/sound_on.svg", "Sound", settings->TxtM_Sound,
        [settings] { settings->Sound_ON_OFF(); }, &settings->IMG_SOUND);
    settings->Music_ON_Sprite = settings->Sound_ON_Sprite = ui::kToggleOn;
    settings->Music_OF_Sprite = settings->Sound_OF_Sprite = ui::kToggleOff;
    ui::Label(menu, "Version", {0, 330}, {260, 24}, std::string("Tavorin ") + TAVORIN_VERSION, ui::kTextFine,
              ui::kFaint);
    return settings;
}

void BuildRules(Node& root, Roullate_Manu* menu) {
    ui::Popup p = TablePopup(&root, "Rules_SC", {780, 560}, Say("Txt_Rules_Title", "ROULETTE RULES"), "Rules_Close");
    ui::OnClick(p.close, [menu] { menu->Rules_Close(); });
    menu->RulesContent = ui::BuildScrollList(p.panel, "Rules_List", {0, 34}, {700, 450}, "Rules_Content");
    menu->RulesContent->rowHeight = 78;
    const std::pair<const char*, const char*> paragraphs[] = {
        {"Txt_Rule_1", "The wheel has 37 pockets, 0 to 36. Each round one number wins."},
        {"Txt_Rule_2", "Pick a chip below the table, then touch a number or an outside bet while the countdown runs."},
        {"Txt_Rule_3", "A single number pays 35 to 1. A dozen or a column pays 2 to 1."},
        {"Txt_Rule_4", "Red or black, odd or even, 1 to 18 or 19 to 36 pay 1 to 1. On 0 every outside bet loses."},
        {"Txt_Rule_5", "The ball lands in the winning pocket, the winning spots glow and the chips go to the winners."},
    };
    const Color bullets[] = {Color::Rgb(0xd42a32), Color::Rgb(0x2e2e36), Color::Rgb(0x22b062)};
    for (size_t i = 0; i < std::size(paragraphs); ++i) {
        Node* row = menu->RulesContent->content->Add("Rule_" + std::to_string(i));
        row->size = {680, 78};
        row->blocksRaycasts = false;
        ui::Panel(row, "Bullet", {-318, -14}, {22, 22}, {ui::Fill(bullets[i % 3]), ui::kRound, 2, ui::kGold})
            ->blocksRaycasts = false;
        Node* t = ui::Label(row, "Text", {18, 0}, {630, 74}, Say(paragraphs[i].first, paragraphs[i].second), 21,
                            ui::kCream, false, tv::HAlign::Left);
        t->Txt().wrap = true;
        t->Txt().valign = tv::VAlign::Top;
    }
}

void BuildLeaveDialog(Node& root) {
    ui::Popup p = TablePopup(&root, "Roullate_Exit_Popup", {560, 320}, Say("Txt_Leave_Title", "LEAVE TABLE"));
    auto* exit = p.root->AddBehaviour<Roullate_Exit_Popup>();
    ui::Label(p.panel, "Message", {0, -20}, {480, 90},
              Say("Txt_Leave_Message", "Leave the table and go back to the lobby?"), 25, ui::kCream)
        ->Txt()
        .wrap = true;
    ui::SpriteButton(p.panel, "BTN_YES", {-120, 90}, {200, 64}, ui::kRedButton, Say("Txt_Leave_Yes", "LEAVE"),
                     [exit] { exit->BTN_YES(); });
    ui::SpriteButton(p.panel, "Close_Popup", {120, 90}, {200, 64}, ui::kGreenButton, Say("Txt_Leave_No", "STAY"),
                     [exit] { exit->Close_Popup(); });
}

}  // namespace rl_layout
