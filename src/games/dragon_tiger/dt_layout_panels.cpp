// The Dragon Tiger scene's pop-ups: the online users, the full history,
// and the game kit's slide-in menu with its rules and leave dialog.
#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_exit_popup.h"
#include "games/dragon_tiger/dt_full_history_manager.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_layout_parts.h"
#include "games/dragon_tiger/dt_online_user_manager.h"
#include "games/dragon_tiger/dt_pfb_hist_fight.h"
#include "games/dragon_tiger/dt_pfb_online_user.h"
#include "games/dragon_tiger/dt_settings.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "games/common/game_layout.h"
#include "games/table/table_layout.h"
#include "session/overlays.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace dt_layout {

namespace {

// One row of the rounds list: two mirrored sides, each a ring, a letter badge and a rank card,
// whose rings and rank labels are then handed to DT_PFB_HIST_FIGHT.
void FightRow(Node* row) {
    row->size = {330, 46};
    row->blocksRaycasts = false;
    ui::ApplyLook(row, {ui::kGlass, 10});
    auto* r = row->AddBehaviour<DT_PFB_HIST_FIGHT>();
    auto side = [&](float x, Color c, const char* letter, const char* ringName, const char* rankName) {
        Node* ring = dt_art::Ring(row, ringName, {x, 0}, 40, 3, ui::kGold);
        Node* badge = ui::Panel(row, std::string(letter) + "_Badge", {x, 0}, {30, 30}, {c, ui::kRound});
        ui::Label(badge, "Letter", {0, -1}, {30, 30}, letter, 18, ui::kWhite, true);
        // The rank card lies 50 toward the middle from its badge: the side at -130 gets -80, the
        // one at 130 gets 80.
        Node* rank = ui::Panel(row, std::string(rankName) + "_Card", {x + (x < 0 ? 50.f : -50.f), 0}, {30, 38},
                               {dt_art::kCardPaper, 5, 1, dt_art::kCardEdge});
        Node* t = ui::Label(rank, rankName, {0, 0}, {28, 30}, "", 19, dt_art::kInkBlack, true);
        t->Txt().shadow = ui::kClear;
        return std::pair{ring, t};
    };
    auto [dr, dn] = side(-130, dt_art::kDragonRed, "D", "Dragon_Ring", "Dragon_No");
    auto [tr, tn] = side(130, dt_art::kTigerBlue, "T", "Tiger_Ring", "Tiger_No");
    ui::Label(row, "VS", {0, 0}, {40, 30}, "VS", 17, ui::kGold.WithAlpha(0.8f), true);
    r->Dragon_Ring = dr;
    r->Dragon_No = dn;
    r->Tiger_Ring = tr;
    r->Tiger_No = tn;
}

// ---- the full history's parts ----------------------------------------------------

// Win shares on a bar between the two emblems, and the four counts.
void HistoryStats(Node* hb, DT_Full_HistoryManager* fh) {
    Node* stats = ui::Panel(hb, "Stats", {-176, -200}, {640, 120}, kInset);
    Pic(stats, "DragonEmblem", {-282, -16}, {64, 64}, "dragon.svg");
    Pic(stats, "TigerEmblem", {282, -16}, {64, 64}, "tiger.svg");
    Node* bar = ui::Panel(stats, "Percentage_Bar", {0, -16}, {460, 30}, {dt_art::kTigerBlue, 0, 2, ui::kGold});
    // The red filler lies on the blue bar, 2 in from its edges, so one fraction draws both shares:
    // at 0.6 red covers 60 percent and the rest stays blue. The 0.5 below is an even split to
    // start with.
    fh->Percentage_Filler = ui::Panel(bar, "Percentage_Filler", {0, 0}, {456, 26}, {dt_art::kDragonRed, 0});
    fh->Percentage_Filler->Img().fillMethod = tv::FillMethod::Horizontal;
    fh->Percentage_Filler->Img().fillAmount = 0.5f;
    fh->Dragon_Percentage =
        ui::Label(bar, "Dragon_Percentage", {-180, 0}, {76, 26}, "", 19, ui::kWhite, true, tv::HAlign::Right);
    // The sign has its own label, so the number beside it can change alone. The number is
    // right-aligned in a box that ends at -180 + 38 = -142, just where the sign's box starts.
    ui::Label(bar, "DragonPct", {-132, 0}, {20, 26}, "%", 17, ui::kWhite, true);
    fh->Tiger_Percentage =
        ui::Label(bar, "Tiger_Percentage", {160, 0}, {76, 26}, "", 19, ui::kWhite, true, tv::HAlign::Right);
    ui::Label(bar, "TigerPct", {208, 0}, {20, 26}, "%", 17, ui::kWhite, true);
    const char* names[4] = {"DRAGON", "TIE", "TIGER", "ROUNDS"};
    const Color cols[4] = {dt_art::kDragonRed, dt_art::kTieGreen, dt_art::kTigerBlue, ui::kBronze};
    // Addresses of the panel's fields, in the same order as the names and colours, so the loop can
    // store each new label where it belongs.
    Node** totals[4] = {&fh->Total_Dragon, &fh->Total_Tie, &fh->Total_Tiger, &fh->Total_Count};
    const char* totalNames[4] = {"Total_Dragon", "Total_Tie", "Total_Tiger", "Total_Count"};
    for (int i = 0; i < 4; ++i) {
        // A step of 140 with chips 128 wide leaves 12 between them, and -210 to 210 centres the
        // four.
        Node* chip = ui::Panel(stats, std::string("Count_") + names[i], {-210.f + i * 140.f, 34}, {128, 34},
                               {cols[i], 17, 1.5f, ui::kWhite.WithAlpha(0.6f)});
        ui::Label(chip, "Name", {-22, 0}, {76, 26}, names[i], 14, ui::kWhite, true);
        *totals[i] = ui::Label(chip, totalNames[i], {40, 0}, {50, 26}, "", 18, ui::kGoldPale, true);
    }
}

// The last 20 winners as markers.
void HistoryLast20(Node* hb, DT_Full_HistoryManager* fh) {
    Node* top20 = ui::Panel(hb, "Uper_20_Card_Hist_List", {-176, -108}, {640, 40}, {ui::kSmoke, ui::kPill});
    for (int i = 0; i < 20; ++i) {
        // -300 + 19 * 31.6 = 300.4, so the 20 markers are centred on the panel; 27 wide, they
        // leave 4.6 between them.
        Node* m = tv::MakeNode(top20, "Hist_" + std::to_string(i), {-300.f + i * 31.6f, 0}, {27, 27});
        auto* hc = m->AddBehaviour<DT_HIST_CARD>();
        hc->Card_Image = m;
        hc->SetSprite("");
        fh->Uper_20_Card_Hist_List.push_back(hc);
    }
}

// The columns of past results: 16 columns of 6 boxes.
void HistoryColumns(Node* hb, DT_Full_HistoryManager* fh) {
    Node* board = ui::Panel(hb, "Annal_Box_List", {-176, 98}, {640, 350}, {ui::kCream, 14, 2, ui::kGold});
    for (int c = 0; c < 16; ++c) {
        // A fresh column for each turn of the loop; it is moved into the list once its six boxes
        // are in.
        DT_Hist_Annal col;
        Node* column = tv::MakeNode(board, "DT_Hist_Annal_" + std::to_string(c), {-300.f + c * 40.f, 0}, {38, 330});
        column->blocksRaycasts = false;
        for (int j = 0; j < 6; ++j) {
            // The six cells go from -137.5 to 137.5, top to bottom; 53 high at a step of 55, they
            // leave a gap of 2.
            Node* cell = ui::Panel(column, "Cell_" + std::to_string(j), {0, -137.5f + j * 55.f}, {38, 53},
                                   {ui::kClear, 0, 1, ui::kBlack.WithAlpha(0.12f)});
            cell->blocksRaycasts = false;
            // The picture gets its own node inside the cell, since SetSprite clears the children
            // and switches the image of its node; the cell's thin frame stays as it is.
            Node* box = tv::MakeNode(cell, "Box", {0, 0}, {30, 30});
            box->blocksRaycasts = false;
            auto* hc = box->AddBehaviour<DT_HIST_CARD>();
            hc->Card_Image = box;
            hc->SetSprite("");
            col.Boxes_List.push_back(hc);
        }
        fh->Annal_Box_List.push_back(std::move(col));
    }
}

// The last rounds as a scrolling list of rows.
void HistoryRounds(Node* hb, DT_Full_HistoryManager* fh) {
    Node* listBox = ui::Panel(hb, "Last_Rounds", {338, 40}, {350, 540}, kInset);
    ui::Label(listBox, "Caption", {0, -248}, {300, 30}, "LAST ROUNDS", 20, ui::kGold, true);
    fh->List = ui::BuildScrollList(listBox, "Fight_List", {0, 20}, {340, 490}, "DataParent");
    // Must equal the height FightRow gives a row, or the rows would overlap or leave gaps.
    fh->List->rowHeight = 46;
    fh->DataParent = fh->List->content;
    // The template captures nothing, so it can be called long after this builder has returned. It
    // adds the row under the given parent and returns it for filling.
    fh->PFB_FIGHT = [](Node* parent) {
        Node* row = parent->Add("PFB_FIGHT");
        FightRow(row);
        return row;
    };
}

}  // namespace

void BuildOnlineUsers(Node& root) {
    tablekit::BuildOnlineUsers<DT_Online_User_Manager, DT_PFB_OnlineUser>(
        root, kFrame,
        {.asset = DT_Asset, .title = "PLAYERS AT THE TABLE", .rowNode = "PFB_Online_User", .rowFill = kRowFill});
}

void BuildFullHistory(Node& root) {
    ui::Popup p = ui::BuildPopup(&root, "Full_History_Panel",
                                 ui::PopupSpec({1060, 640}).Framed(kFrame, "HISTORY").WithClose("Close_Full_History"));
    // Added before the part builders run, since they write into its fields. It sits on the
    // pop-up's root, which is also the Panel it opens and closes.
    auto* fh = p.root->AddBehaviour<DT_Full_HistoryManager>();
    fh->Panel = p.root;
    ui::OnClick(p.close, [fh] { fh->Close_Full_History(); });
    // The first three parts share the centre -176 and the width 640, so they end at 144; the
    // rounds list starts at 338 - 175 = 163, leaving 19 between.
    HistoryStats(p.panel, fh);
    HistoryLast20(p.panel, fh);
    HistoryColumns(p.panel, fh);
    HistoryRounds(p.panel, fh);
}

void BuildMenuAndRules(Node& root, DT_UI_Manager* ui) {
    gamekit::MenuLayout menu;
    menu.node = "DT_Settings";
    menu.openAnchor = "BG_MAIN";
    // Leaving by the menu takes the same path as the table's back button.
    menu.onLobby = [ui](gamekit::Menu&) { ui->Exit_Game(); };
    menu.rulesIcon = DT_Asset("dragon.svg");
    // The menu comes first because BuildRules needs the settings behaviour it returns.
    DT_Settings* settings = gamekit::BuildMenu<DT_Settings>(root, menu);

    gamekit::RulesLayout rules;
    rules.title = "DRAGON TIGER RULES";
    rules.paragraphs = {
        "One card is dealt to Dragon and one to Tiger. The higher card wins; suits do not count.",
        "Cards rank from Ace (lowest) through 2 to 10, Jack, Queen and King (highest).",
        "Bet on DRAGON or TIGER: a win pays 1:1. Bet on TIE: equal ranks pay 8:1.",
        "Pick a chip below the table, then touch an area to bet. Bets are taken while the countdown runs.",
        "When betting closes the cards are turned, the winning side lights up and the chips go to the winners.",
        "Your balance is updated by the table after every round. Good luck!",
    };
    rules.contentName = "RulesContent";
    // 86 for each paragraph with 80 for its text leaves 6 between paragraphs.
    rules.rowHeight = 86;
    rules.textHeight = 80;
    rules.bulletY = -16;
    rules.bullets = {
        {dt_art::kDragonRed, ui::kRound}, {dt_art::kTieGreen, ui::kRound}, {dt_art::kTigerBlue, ui::kRound}};
    gamekit::BuildRules(root, settings, kFrame, rules);
}

void BuildLeaveDialog(Node& root) {
    gamekit::BuildLeaveDialog<DT_Exit_Popup>(
        root, kFrame,
        {.node = "DT_Exit_Popup", .title = "LEAVE TABLE", .message = "Leave the table and go back to the lobby?"});
}

}  // namespace dt_layout
