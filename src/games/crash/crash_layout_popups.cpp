// The Crash scene's pop-ups: the full history, the slide-in menu with its
// rules, and the leave dialog.
#include "games/crash/crash_assets.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_layout_parts.h"
#include "games/crash/crash_manu.h"

namespace crash_layout {

namespace {

constexpr int kHistoryRows = 8;
constexpr int kBoxesPerRow = 5;

void MenuRow(Node* menu, const std::string& name, float y, const std::string& icon, const std::string& text,
             Node*& label, std::function<void()> onClick, Node** toggle = nullptr) {
    Node* b = ui::PlateButton(menu, name, {0, y}, {264, 70}, ui::kBarButton, ui::Caption(""), std::move(onClick));
    ui::AddIcon(b, icon, {-96, 0}, {50, 50});
    label = ui::Label(b, "Txt", {4, 0}, {120, 34}, text, 24, ui::kCream, true, tv::HAlign::Left);
    if (toggle) {
        *toggle = ui::AddIcon(b, ui::kToggleOff, {86, 0}, {76, 36});
        (*toggle)->name = "Toggle";
    }
}

}  // namespace

void BuildFullHistory(Node& root) {
    ui::Popup p = CrashPopup(&root, "Full_History_Screen", {620, 560}, "FLIGHT HISTORY", "Txt_HistoryTitle",
                             "Close_Full_History");
    auto* fh = p.root->AddBehaviour<Crash_Full_HistoryManager>();
    fh->Full_History_Screen = p.root;
    ui::OnClick(p.close, [fh] { fh->Close_Full_History(); });
    ui::Label(p.panel, "Txt_HistoryHint", {0, -186}, {560, 26}, "Newest first. Green: 2x or more.", ui::kTextSmall,
              ui::kLilacText);
    Node* board = ui::Panel(p.panel, "Annal_Box_List", {0, 44}, {560, 420}, kInset);
    for (int r = 0; r < kHistoryRows; ++r) {
        Node* row = tv::MakeNode(board, "Crash_Hist_Annal_" + std::to_string(r), {0, -182.f + r * 52.f}, {540, 48});
        row->blocksRaycasts = false;
        auto* annal = row->AddBehaviour<Crash_Hist_Annal>();
        for (int k = 0; k < kBoxesPerRow; ++k) {
            Node* box = Pic(row, "Box_" + std::to_string(k), {-216.f + k * 108.f, 0}, {100, 46}, "hist_box.svg");
            ui::Label(box, "Value", {0, -2}, {90, 30}, "", ui::kTextCaption, ui::kWhite, true);
            annal->Boxes_List.push_back(box);
        }
        fh->Annal_Box_List.push_back(annal);
    }
}

Crash_Manu* BuildMenu(Node& root) {
    Node* source = tv::MakeNode(&root, "SettingSource", {-820, 0}, {10, 10});
    source->blocksRaycasts = false;
    Node* destination = tv::MakeNode(&root, "SettingDestination", {-480, 0}, {10, 10});
    destination->blocksRaycasts = false;
    Node* menu = ui::Panel(&root, "Crash_Manu", source->position, {320, 720}, {ui::kVelvetBar, 0, 3, ui::kGold});
    menu->Img().raycastTarget = true;
    auto* m = menu->AddBehaviour<Crash_Manu>();
    ui::Picture(menu, "Logo", {0, -270}, {230, 100}, ui::kLogoSprite, true)->blocksRaycasts = false;
    ui::CloseButton(
        menu, "Close_Manu", {122, -330}, [m] { m->Close_Manu(); }, 58);
    MenuRow(menu, "Open_Popup", -150, "common/back.svg", "Lobby", m->TxtM_Lobby, [m] {
        m->Close_Manu();
        if (Crash_Exit::Inst) Crash_Exit::Inst->Open_Popup();
    });
    MenuRow(menu, "Rules_Open", -66, Crash_Asset("rocket.svg"), "Rules", m->TxtM_Rules, [m] { m->Rules_Open(); });
    MenuRow(
        menu, "Music_ON_OFF", 18, "lobby/music_on.svg", "Music", m->TxtM_Music, [m] { m->Music_ON_OFF(); },
        &m->IMG_MUSIC);
    MenuRow(
        menu, "Sound_ON_OFF", 102, "lobby/sound_on.svg", "Sound", m->TxtM_Sound, [m] { m->Sound_ON_OFF(); },
        &m->IMG_SOUND);
    m->Music_ON_Sprite = m->Sound_ON_Sprite = ui::kToggleOn;
    m->Music_OF_Sprite = m->Sound_OF_Sprite = ui::kToggleOff;
    ui::Label(menu, "Version", {0, 330}, {260, 24}, std::string("Tavorin ") + TAVORIN_VERSION, ui::kTextFine,
              ui::kFaint);
    return m;
}

void BuildRules(Node& root, Crash_Manu* menu) {
    ui::Popup p = CrashPopup(&root, "Rules_SC", {780, 560}, "CRASH RULES", "Txt_RulesTitle", "Rules_Close");
    ui::OnClick(p.close, [menu] { menu->Rules_Close(); });
    ui::ScrollList* scroll = ui::BuildScrollList(p.panel, "Rules_List", {0, 34}, {700, 450}, "Rules_Content");
    scroll->rowHeight = 70;
    menu->RulesContent = scroll;
    const char* paragraphs[] = {
        "Place your bet while the countdown runs: it goes in when one second is left.",
        "The rocket takes off and the multiplier grows from 1.00x, by 0.08x every second.",
        "Press CASH OUT before the rocket flies away to win your bet times the multiplier.",
        "If the rocket flies away first, the bet is lost. Where it flies away is fixed before the flight starts.",
        "Auto cash out: set a multiplier and the server cashes out for you when the flight reaches it.",
        "Auto mode bets the same amount every round until you stop it, or until your profit or loss stop is reached.",
    };
    for (size_t i = 0; i < std::size(paragraphs); ++i) {
        Node* row = scroll->content->Add("Rule_" + std::to_string(i));
        row->size = {680, 70};
        row->blocksRaycasts = false;
        ui::Panel(row, "Bullet", {-318, -14}, {20, 20}, {i % 2 ? ui::kSapphire : ui::kEmerald, ui::kRound})
            ->blocksRaycasts = false;
        Node* t = ui::Label(row, "Txt_Rule_" + std::to_string(i), {18, 0}, {630, 70}, paragraphs[i], 21, ui::kCream,
                            false, tv::HAlign::Left);
        t->Txt().wrap = true;
        t->Txt().valign = tv::VAlign::Top;
    }
}

void BuildLeaveDialog(Node& root) {
    ui::Popup p = CrashPopup(&root, "Crash_Exit", {560, 320}, "LEAVE GAME", "Txt_LeaveTitle");
    auto* exit = p.root->AddBehaviour<Crash_Exit>();
    ui::Label(p.panel, "Txt_LeaveMessage", {0, -20}, {480, 90}, "Leave the game and go back to the lobby?", 25,
              ui::kCream)
        ->Txt()
        .wrap = true;
    ui::SpriteButton(p.panel, "BTN_YES", {-120, 90}, {200, 64}, ui::kRedButton, ui::Caption("LEAVE").Name("Txt_Leave"),
                     [exit] { exit->BTN_YES(); });
    ui::SpriteButton(p.panel, "Close_Popup", {120, 90}, {200, 64}, ui::kGreenButton,
                     ui::Caption("STAY").Name("Txt_Stay"), [exit] { exit->Close_Popup(); });
}

}  // namespace crash_layout
