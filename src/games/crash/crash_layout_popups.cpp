// The Crash scene's pop-ups: the full history, the slide-in menu with its
// rules, and the leave dialog.
#include "games/crash/crash_assets.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_layout_parts.h"
#include "games/crash/crash_manu.h"
#include "games/common/game_layout.h"

namespace crash_layout {

namespace {

// Eight rows of five make 40 boxes. The board size and the offsets below are worked out for these
// counts, so changing either one means new spacing too.
constexpr int kHistoryRows = 8;
constexpr int kBoxesPerRow = 5;

}  // namespace

// Registers the boxes with the history behaviour while building them: Annal_Box_List holds the
// rows in order of r, and a row's Boxes_List holds its boxes in order of k. Their labels start
// empty.
void BuildFullHistory(Node& root) {
    ui::Popup p = CrashPopup(&root, "Full_History_Screen", {620, 560}, "FLIGHT HISTORY", "Txt_HistoryTitle",
                             "Close_Full_History");
    auto* fh = p.root->AddBehaviour<Crash_Full_HistoryManager>();
    fh->Full_History_Screen = p.root;
    // The handler keeps a bare pointer to the behaviour on p.root, so that behaviour must live at
    // least as long as the close button.
    ui::OnClick(p.close, [fh] { fh->Close_Full_History(); });
    ui::Label(p.panel, "Txt_HistoryHint", {0, -186}, {560, 26}, "Newest first. Green: 2x or more.", ui::kTextSmall,
              ui::kLilacText);
    Node* board = ui::Panel(p.panel, "Annal_Box_List", {0, 44}, {560, 420}, kInset);
    for (int r = 0; r < kHistoryRows; ++r) {
        // Row centres run from -182 (r = 0) to -182 + 7 * 52 = 182, which centres the rows on the
        // board; at 48 high they reach 206 either way, inside the board's 210.
        Node* row = tv::MakeNode(board, "Crash_Hist_Annal_" + std::to_string(r), {0, -182.f + r * 52.f}, {540, 48});
        row->blocksRaycasts = false;
        auto* annal = row->AddBehaviour<Crash_Hist_Annal>();
        for (int k = 0; k < kBoxesPerRow; ++k) {
            // Box centres run from -216 to -216 + 4 * 108 = 216; at 100 wide they leave gaps of 8
            // and reach 266 of the row's 270.
            Node* box = Pic(row, "Box_" + std::to_string(k), {-216.f + k * 108.f, 0}, {100, 46}, "hist_box.svg");
            ui::Label(box, "Value", {0, -2}, {90, 30}, "", ui::kTextCaption, ui::kWhite, true);
            annal->Boxes_List.push_back(box);
        }
        fh->Annal_Box_List.push_back(annal);
    }
}

void BuildMenuAndRules(Node& root) {
    gamekit::MenuLayout menu;
    menu.node = "Crash_Manu";
    menu.lobbyButton = "Open_Popup";
    // The menu closes before the leave dialog opens. Crash_Exit::Inst is looked up on the click,
    // so the dialog may be built after the menu; without one the button just closes the menu.
    menu.onLobby = [](gamekit::Menu& m) {
        m.Close_Manu();
        if (Crash_Exit::Inst) Crash_Exit::Inst->Open_Popup();
    };
    menu.rulesIcon = Crash_Asset("rocket.svg");
    Crash_Manu* manu = gamekit::BuildMenu<Crash_Manu>(root, menu);

    gamekit::RulesLayout rules;
    rules.title = "CRASH RULES";
    rules.titleName = "Txt_RulesTitle";
    rules.paragraphs = {
        "Place your bet while the countdown runs: it goes in when one second is left.",
        "The rocket takes off and the multiplier grows from 1.00x, by 0.08x every second.",
        "Press CASH OUT before the rocket flies away to win your bet times the multiplier.",
        "If the rocket flies away first, the bet is lost. Where it flies away is fixed before the flight starts.",
        "Auto cash out: set a multiplier and the server cashes out for you when the flight reaches it.",
        "Auto mode bets the same amount every round until you stop it, or until your profit or loss stop is reached.",
    };
    rules.rowHeight = rules.textHeight = 70;
    rules.bulletSize = 20;
    rules.bullets = {{ui::kEmerald, ui::kRound}, {ui::kSapphire, ui::kRound}};
    rules.textName = "Txt_Rule_";
    rules.numberTexts = true;
    // The rules are attached to the menu returned above, so BuildMenu has to run first.
    gamekit::BuildRules(root, manu, kFrame, rules);
}

void BuildLeaveDialog(Node& root) {
    gamekit::BuildLeaveDialog<Crash_Exit>(root, kFrame,
                                          {.node = "Crash_Exit",
                                           .title = "LEAVE GAME",
                                           .message = "Leave the game and go back to the lobby?",
                                           .titleName = "Txt_LeaveTitle",
                                           .messageName = "Txt_LeaveMessage",
                                           .leaveCaption = "Txt_Leave",
                                           .stayCaption = "Txt_Stay"});
}

}  // namespace crash_layout
