/*
 * Builds the node trees that games share: the sliding menu, the rules popup and the leave dialog.
 * The menu and the dialog are made in two steps, first the bare panel or popup, then its contents,
 * because the filling step needs the Menu or LeaveDialog object that the buttons call. The fill
 * functions also write labels, toggles and sprites back into the Menu. Buttons keep plain pointers
 * to these objects, which must therefore outlive the nodes.
 */
#include "games/common/game_layout.h"

#include "ui/kit.h"

using tv::Node;
using tv::Vec2;

namespace gamekit {

namespace {

// `label` and `toggle` are outputs: the new nodes are stored straight into the caller's fields.
// Rows without an on/off state leave `toggle` null and get no switch picture.
void MenuRow(Node* panel, const std::string& name, float y, const std::string& icon, Vec2 iconSize,
             const std::string& text, Node*& label, std::function<void()> onClick, Node** toggle = nullptr) {
    Node* b = ui::OnClick(ui::Panel(panel, name, {0, y}, {264, 70}, ui::kBarButton), std::move(onClick));
    ui::AddIcon(b, icon, {-96, 0}, iconSize);
    label = ui::Label(b, "Txt", {4, 0}, {120, 34}, text, 24, ui::kCream, true, tv::HAlign::Left);
    if (toggle) {
        *toggle = ui::Picture(b, "Toggle", {86, 0}, {76, 36}, ui::kToggleOff);
        (*toggle)->blocksRaycasts = false;
    }
}

}  // namespace

Node* MenuPanel(Node& root, const MenuLayout& layout) {
    Node* source = tv::MakeNode(&root, "SettingSource", {-820, 0}, {10, 10});
    source->blocksRaycasts = false;
    Node* anchor = tv::MakeNode(&root, layout.openAnchor, {-480, 0}, {10, 10});
    anchor->blocksRaycasts = false;
    // The panel starts at the source anchor. Centred on -820 and 320 wide, it spans -980 to -660,
    // left of a 1280-wide screen whose edge is at -640; centred on the open anchor at -480, it
    // would span -640 to -320, flush with that edge.
    Node* panel = ui::Panel(&root, layout.node, source->position, {320, 720}, layout.look);
    panel->Img().raycastTarget = true;
    return panel;
}

void FillMenu(Node* panel, Menu* menu, const MenuLayout& layout) {
    ui::Picture(panel, "Logo", {0, -270}, {230, 100}, ui::kLogoSprite, true)->blocksRaycasts = false;
    ui::CloseButton(
        panel, "Close_Manu", {122, -330}, [menu] { menu->Close_Manu(); }, 58);
    // The four rows are 84 apart and 70 high, which leaves a gap of 14. This one copies onLobby
    // into its handler, so the layout need not outlive the call.
    MenuRow(panel, layout.lobbyButton, -150, "common/back.svg", layout.iconSize, "Lobby", menu->TxtM_Lobby,
            [menu, onLobby = layout.onLobby] {
                if (onLobby) onLobby(*menu);
            });
    MenuRow(panel, "Rules_Open", -66, layout.rulesIcon, layout.iconSize, "Rules", menu->TxtM_Rules,
            [menu] { menu->Rules_Open(); });
    MenuRow(
        panel, "Music_ON_OFF", 18, "lobby/music_on.svg", layout.iconSize, "Music", menu->TxtM_Music,
        [menu] { menu->Music_ON_OFF(); }, &menu->IMG_MUSIC);
    MenuRow(
        panel, "Sound_ON_OFF", 102, "lobby/sound_on.svg", layout.iconSize, "Sound", menu->TxtM_Sound,
        [menu] { menu->Sound_ON_OFF(); }, &menu->IMG_SOUND);
    menu->Music_ON_Sprite = menu->Sound_ON_Sprite = ui::kToggleOn;
    menu->Music_OF_Sprite = menu->Sound_OF_Sprite = ui::kToggleOff;
    ui::Label(panel, "Version", {0, 330}, {260, 24}, std::string("Tavorin ") + TAVORIN_VERSION, ui::kTextFine,
              ui::kFaint);
}

// Builds the popup frame first, then a scroll list inside it with one row for each paragraph, and
// leaves the list in menu->RulesContent.
void BuildRules(Node& root, Menu* menu, const ui::PopupFrame& frame, const RulesLayout& layout) {
    ui::PopupSpec spec = ui::PopupSpec(layout.size).Framed(frame, layout.title).WithClose("Rules_Close");
    if (!layout.titleName.empty()) spec.TitleName(layout.titleName);
    ui::Popup p = ui::BuildPopup(&root, "Rules_SC", spec);
    ui::OnClick(p.close, [menu] { menu->Rules_Close(); });
    ui::ScrollList* list = ui::BuildScrollList(p.panel, "Rules_List", {0, 34},
                                               {layout.size.x - 80, layout.size.y - 110}, layout.contentName);
    list->rowHeight = layout.rowHeight;
    menu->RulesContent = list;
    for (size_t i = 0; i < layout.paragraphs.size(); ++i) {
        Node* row = list->content->Add("Rule_" + std::to_string(i));
        // The row width is fixed while the list is 80 narrower than the popup, so a popup under
        // 760 wide gets a list narrower than its rows.
        row->size = {680, layout.rowHeight};
        row->blocksRaycasts = false;
        // Bullets repeat in turn: with two looks, paragraphs 0, 1 and 2 take looks 0, 1 and 0. The
        // check for an empty list also keeps the remainder from dividing by zero.
        if (!layout.bullets.empty())
            ui::Panel(row, "Bullet", {-318, layout.bulletY}, {layout.bulletSize, layout.bulletSize},
                      layout.bullets[i % layout.bullets.size()])
                ->blocksRaycasts = false;
        // With numberTexts each label gets a name of its own, such as textName followed by 0, 1
        // and 2; without it they all share one name.
        const std::string name = layout.numberTexts ? layout.textName + std::to_string(i) : layout.textName;
        Node* t = ui::Label(row, name, {18, 0}, {630, layout.textHeight}, layout.paragraphs[i], 21, ui::kCream, false,
                            tv::HAlign::Left);
        t->Txt().wrap = true;
        t->Txt().valign = tv::VAlign::Top;
    }
}

ui::Popup LeavePopup(Node& root, const ui::PopupFrame& frame, const LeaveLayout& layout) {
    ui::PopupSpec spec = ui::PopupSpec({560, 320}).Framed(frame, layout.title);
    if (!layout.titleName.empty()) spec.TitleName(layout.titleName);
    return ui::BuildPopup(&root, layout.node, spec);
}

// Expects the popup that LeavePopup returned: positions are relative to its panel, and the two
// 200-wide buttons at -120 and 120 leave 40 between them.
void FillLeaveDialog(const ui::Popup& p, LeaveDialog* dialog, const LeaveLayout& layout) {
    ui::Label(p.panel, layout.messageName, {0, -20}, {480, 90}, layout.message, 25, ui::kCream)->Txt().wrap = true;
    ui::SpriteButton(p.panel, "BTN_YES", {-120, 90}, {200, 64}, ui::kRedButton,
                     ui::Caption(layout.leave).Name(layout.leaveCaption), [dialog] { dialog->BTN_YES(); });
    ui::SpriteButton(p.panel, "Close_Popup", {120, 90}, {200, 64}, ui::kGreenButton,
                     ui::Caption(layout.stay).Name(layout.stayCaption), [dialog] { dialog->Close_Popup(); });
}

}  // namespace gamekit
