// The Dragon Tiger scene's pop-ups: the online users, the full history,
// the slide-in menu with its rules, and the leave dialog.
#include "games/common/scroll_list.h"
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
#include "session/overlays.h"

using dt_art::Label;
using dt_art::Panel;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace dt_layout {

namespace {

constexpr Color kGold = dt_art::kGold;

void OnlineRow(Node* row) {
    row->size = {520, 64};
    row->blocksRaycasts = false;
    row->Img().shape = tv::Shape::RoundRect;
    row->Img().cornerRadius = 12;
    row->Img().color = Color::Rgb(0x2c1f42, 0.95f);
    row->Img().outlineWidth = 1;
    row->Img().outlineColor = kGold.WithAlpha(0.35f);
    auto* r = row->AddBehaviour<DT_PFB_OnlineUser>();
    r->Txt_Index = Label(row, "Txt_Index", {-232, 0}, {40, 30}, "", 22, kGold, true);
    Node* pic = Pic(row, "UserPIC", {-180, 0}, {46, 46}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    r->UserPIC = pic->AddBehaviour<IMGLoader>();
    PictureMask(pic, {0, 0}, 46, Color::Rgb(0x2c1f42));
    r->Vip_Ring = Pic(row, "Vip_Ring", {-180, 0}, {70, 70}, "vip/ring_0.svg");
    r->Txt_Name = Label(row, "Txt_Name", {-40, 0}, {200, 30}, "", 21, tv::kWhite, true);
    r->Txt_Name->Txt().align = tv::HAlign::Left;
    Pic(row, "Coin", {104, 0}, {26, 26}, "common/coin.svg");
    r->TXt_Chips = Label(row, "TXt_Chips", {182, 0}, {130, 30}, "", 21, kGold, true);
    r->TXt_Chips->Txt().align = tv::HAlign::Right;
}

void FightRow(Node* row) {
    row->size = {330, 46};
    row->blocksRaycasts = false;
    row->Img().shape = tv::Shape::RoundRect;
    row->Img().cornerRadius = 10;
    row->Img().color = Color{1, 1, 1, 0.06f};
    auto* r = row->AddBehaviour<DT_PFB_HIST_FIGHT>();
    auto side = [&](float x, Color c, const char* letter, const char* ringName, const char* rankName) {
        Node* ring = dt_art::Ring(row, ringName, {x, 0}, 40, 3, Color::Rgb(0xffd65a));
        Node* badge = tv::MakeNode(row, std::string(letter) + "_Badge", {x, 0}, {30, 30});
        badge->Img().shape = tv::Shape::Circle;
        badge->Img().color = c;
        Label(badge, "Letter", {0, -1}, {30, 30}, letter, 18, tv::kWhite, true);
        Node* rank = Panel(row, std::string(rankName) + "_Card", {x + (x < 0 ? 50.f : -50.f), 0}, {30, 38},
                           Color::Rgb(0xfffdf6), 5, Color::Rgb(0xb9b09a), 1);
        Node* t = Label(rank, rankName, {0, 0}, {28, 30}, "", 19, Color::Rgb(0x17171f), true);
        return std::pair{ring, t};
    };
    auto [dr, dn] = side(-130, dt_art::kDragonRed, "D", "Dragon_Ring", "Dragon_No");
    auto [tr, tn] = side(130, dt_art::kTigerBlue, "T", "Tiger_Ring", "Tiger_No");
    Label(row, "VS", {0, 0}, {40, 30}, "VS", 17, kGold.WithAlpha(0.8f), true);
    r->Dragon_Ring = dr;
    r->Dragon_No = dn;
    r->Tiger_Ring = tr;
    r->Tiger_No = tn;
}

void MenuRow(Node* menu, const std::string& name, float y, const std::string& icon, const std::string& text,
             Node*& label, std::function<void()> onClick, Node** toggle = nullptr) {
    Node* b = Button(menu, name, {0, y}, {264, 70}, std::move(onClick));
    b->Img().shape = tv::Shape::RoundRect;
    b->Img().cornerRadius = 16;
    b->Img().gradient = true;
    b->Img().color = Color::Rgb(0x3b2758);
    b->Img().color2 = Color::Rgb(0x1d1230);
    b->Img().outlineWidth = 2;
    b->Img().outlineColor = kGold.WithAlpha(0.6f);
    Pic(b, "Icon", {-96, 0}, {50, 50}, icon);
    label = Label(b, "Txt", {-6, 0}, {120, 34}, text, 24, Color::Rgb(0xf4ead2), true);
    label->Txt().align = tv::HAlign::Left;
    label->position.x = 4;
    if (toggle) *toggle = Pic(b, "Toggle", {86, 0}, {76, 36}, "lobby/toggle_off.svg");
}

// ---- the full history's parts ----------------------------------------------------

// Win shares on a bar between the two emblems, and the four counts.
void HistoryStats(Node* hb, DT_Full_HistoryManager* fh) {
    Node* stats =
        Panel(hb, "Stats", {-176, -200}, {640, 120}, Color::Rgb(0x22163a, 0.95f), 16, kGold.WithAlpha(0.35f), 1);
    Pic(stats, "DragonEmblem", {-282, -16}, {64, 64}, "dragon.svg");
    Pic(stats, "TigerEmblem", {282, -16}, {64, 64}, "tiger.svg");
    Node* bar = Panel(stats, "Percentage_Bar", {0, -16}, {460, 30}, dt_art::kTigerBlue, 0, kGold, 2);
    fh->Percentage_Filler = Panel(bar, "Percentage_Filler", {0, 0}, {456, 26}, dt_art::kDragonRed, 0);
    fh->Percentage_Filler->Img().fillMethod = tv::FillMethod::Horizontal;
    fh->Percentage_Filler->Img().fillAmount = 0.5f;
    fh->Dragon_Percentage = Label(bar, "Dragon_Percentage", {-180, 0}, {76, 26}, "", 19, tv::kWhite, true);
    fh->Dragon_Percentage->Txt().align = tv::HAlign::Right;
    Label(bar, "DragonPct", {-132, 0}, {20, 26}, "%", 17, tv::kWhite, true);
    fh->Tiger_Percentage = Label(bar, "Tiger_Percentage", {160, 0}, {76, 26}, "", 19, tv::kWhite, true);
    fh->Tiger_Percentage->Txt().align = tv::HAlign::Right;
    Label(bar, "TigerPct", {208, 0}, {20, 26}, "%", 17, tv::kWhite, true);
    const char* names[4] = {"DRAGON", "TIE", "TIGER", "ROUNDS"};
    const Color cols[4] = {dt_art::kDragonRed, dt_art::kTieGreen, dt_art::kTigerBlue, Color::Rgb(0x7a5a20)};
    Node** totals[4] = {&fh->Total_Dragon, &fh->Total_Tie, &fh->Total_Tiger, &fh->Total_Count};
    const char* totalNames[4] = {"Total_Dragon", "Total_Tie", "Total_Tiger", "Total_Count"};
    for (int i = 0; i < 4; ++i) {
        Node* chip = Panel(stats, std::string("Count_") + names[i], {-210.f + i * 140.f, 34}, {128, 34}, cols[i], 17,
                           tv::kWhite.WithAlpha(0.6f), 1.5f);
        Label(chip, "Name", {-22, 0}, {76, 26}, names[i], 14, tv::kWhite, true);
        *totals[i] = Label(chip, totalNames[i], {40, 0}, {50, 26}, "", 18, Color::Rgb(0xfff1c0), true);
    }
}

// The last 20 winners as markers.
void HistoryLast20(Node* hb, DT_Full_HistoryManager* fh) {
    Node* top20 = Panel(hb, "Uper_20_Card_Hist_List", {-176, -108}, {640, 40}, Color{0, 0, 0, 0.3f}, 20);
    for (int i = 0; i < 20; ++i) {
        Node* m = tv::MakeNode(top20, "Hist_" + std::to_string(i), {-300.f + i * 31.6f, 0}, {27, 27});
        auto* hc = m->AddBehaviour<DT_HIST_CARD>();
        hc->Card_Image = m;
        hc->SetSprite("");
        fh->Uper_20_Card_Hist_List.push_back(hc);
    }
}

// The columns of past results: 16 columns of 6 boxes.
void HistoryColumns(Node* hb, DT_Full_HistoryManager* fh) {
    Node* board = Panel(hb, "Annal_Box_List", {-176, 98}, {640, 350}, Color::Rgb(0xf6f0e2), 14, kGold, 2);
    for (int c = 0; c < 16; ++c) {
        DT_Hist_Annal col;
        Node* column = tv::MakeNode(board, "DT_Hist_Annal_" + std::to_string(c), {-300.f + c * 40.f, 0}, {38, 330});
        column->blocksRaycasts = false;
        for (int j = 0; j < 6; ++j) {
            Node* cell = Panel(column, "Cell_" + std::to_string(j), {0, -137.5f + j * 55.f}, {38, 53}, tv::kClear, 0,
                               Color{0, 0, 0, 0.12f}, 1);
            cell->blocksRaycasts = false;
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
    Node* listBox =
        Panel(hb, "Last_Rounds", {338, 40}, {350, 540}, Color::Rgb(0x22163a, 0.95f), 16, kGold.WithAlpha(0.35f), 1);
    Label(listBox, "Caption", {0, -248}, {300, 30}, "LAST ROUNDS", 20, kGold, true);
    Node* list = tv::MakeNode(listBox, "Fight_List", {0, 20}, {340, 490});
    fh->List = list->AddBehaviour<gamekit::ScrollList>();
    fh->List->rowHeight = 46;
    fh->DataParent = fh->List->content = list->Add("DataParent");
    fh->PFB_FIGHT = [](Node* parent) {
        Node* row = parent->Add("PFB_FIGHT");
        FightRow(row);
        return row;
    };
}

}  // namespace

void BuildOnlineUsers(Node& root) {
    Node* onlinePanel = Popup(&root, "Online_User_Panel", {600, 560}, "PLAYERS AT THE TABLE");
    auto* online = onlinePanel->AddBehaviour<DT_Online_User_Manager>();
    online->Panel = onlinePanel;
    Node* onlineBox = BoxOf(onlinePanel);
    IconButton(onlineBox, "BTN_CLOSE", {262, -246}, "common/close.svg", [online] { online->BTN_CLOSE(); });
    Node* userList = tv::MakeNode(onlineBox, "User_List", {0, 30}, {540, 460});
    online->List = userList->AddBehaviour<gamekit::ScrollList>();
    online->List->rowHeight = 64;
    online->DataParent = online->List->content = userList->Add("DataParent");
    online->PFB_Online_User = [](Node* parent) {
        Node* row = parent->Add("PFB_Online_User");
        OnlineRow(row);
        return row;
    };
}

void BuildFullHistory(Node& root) {
    Node* histPanel = Popup(&root, "Full_History_Panel", {1060, 640}, "HISTORY");
    auto* fh = histPanel->AddBehaviour<DT_Full_HistoryManager>();
    fh->Panel = histPanel;
    Node* hb = BoxOf(histPanel);
    IconButton(hb, "Close_Full_History", {492, -286}, "common/close.svg", [fh] { fh->Close_Full_History(); });
    HistoryStats(hb, fh);
    HistoryLast20(hb, fh);
    HistoryColumns(hb, fh);
    HistoryRounds(hb, fh);
}

DT_Settings* BuildMenu(Node& root, DT_UI_Manager* ui) {
    Node* source = tv::MakeNode(&root, "SettingSource", {-820, 0}, {10, 10});
    source->blocksRaycasts = false;
    Node* anchor = tv::MakeNode(&root, "BG_MAIN", {-480, 0}, {10, 10});
    anchor->blocksRaycasts = false;
    Node* menu = Panel(&root, "DT_Settings", source->position, {320, 720}, Color::Rgb(0x1b1029, 0.97f), 0, kGold, 3);
    menu->Img().raycastTarget = true;
    auto* settings = menu->AddBehaviour<DT_Settings>();
    Pic(menu, "Logo", {0, -270}, {230, 100}, "common/logo.svg")->Img().preserveAspect = true;
    IconButton(menu, "Close_Manu", {122, -330}, "common/close.svg", [settings] { settings->Close_Manu(); });
    // Built in English: the stored language replaces the words when the menu starts.
    MenuRow(menu, "Exit_Game", -150, "common/back.svg", "Lobby", settings->TxtM_Lobby, [ui] { ui->Exit_Game(); });
    MenuRow(menu, "Rules_Open", -66, "dragon.svg", "Rules", settings->TxtM_Rules,
            [settings] { settings->Rules_Open(); });
    MenuRow(
        menu, "Music_ON_OFF", 18, "lobby/music_on.svg", "Music", settings->TxtM_Music,
        [settings] { settings->Music_ON_OFF(); }, &settings->IMG_MUSIC);
    MenuRow(
        menu, "Sound_ON_OFF", 102, "lobby/sound_on.svg", "Sound", settings->TxtM_Sound,
        [settings] { settings->Sound_ON_OFF(); }, &settings->IMG_SOUND);
    settings->Music_ON_Sprite = settings->Sound_ON_Sprite = DT_Asset("lobby/toggle_on.svg");
    settings->Music_OF_Sprite = settings->Sound_OF_Sprite = DT_Asset("lobby/toggle_off.svg");
    Label(menu, "Version", {0, 330}, {260, 24}, std::string("Tavorin ") + TAVORIN_VERSION, 16, Color{1, 1, 1, 0.45f});
    return settings;
}

void BuildRules(Node& root, DT_Settings* settings) {
    Node* rules = Popup(&root, "Rules_SC", {780, 560}, "DRAGON TIGER RULES");
    Node* rb = BoxOf(rules);
    IconButton(rb, "Rules_Close", {352, -246}, "common/close.svg", [settings] { settings->Rules_Close(); });
    Node* rulesList = tv::MakeNode(rb, "Rules_List", {0, 34}, {700, 450});
    settings->RulesContent = rulesList->AddBehaviour<gamekit::ScrollList>();
    settings->RulesContent->rowHeight = 86;
    settings->RulesContent->content = rulesList->Add("RulesContent");
    const char* paragraphs[] = {
        "One card is dealt to Dragon and one to Tiger. The higher card wins; suits do not count.",
        "Cards rank from Ace (lowest) through 2 to 10, Jack, Queen and King (highest).",
        "Bet on DRAGON or TIGER: a win pays 1:1. Bet on TIE: equal ranks pay 8:1.",
        "Pick a chip below the table, then touch an area to bet. Bets are taken while the countdown runs.",
        "When betting closes the cards are turned, the winning side lights up and the chips go to the winners.",
        "Your balance is updated by the table after every round. Good luck!",
    };
    for (size_t i = 0; i < std::size(paragraphs); ++i) {
        Node* p = settings->RulesContent->content->Add("Rule_" + std::to_string(i));
        p->size = {680, 86};
        p->blocksRaycasts = false;
        Node* bullet = tv::MakeNode(p, "Bullet", {-318, -16}, {22, 22});
        bullet->Img().shape = tv::Shape::Circle;
        bullet->Img().color = i % 3 == 0 ? dt_art::kDragonRed : i % 3 == 1 ? dt_art::kTieGreen : dt_art::kTigerBlue;
        Node* t = Label(p, "Text", {18, 0}, {630, 80}, paragraphs[i], 21, Color::Rgb(0xf4ead2));
        t->Txt().wrap = true;
        t->Txt().align = tv::HAlign::Left;
        t->Txt().valign = tv::VAlign::Top;
    }
}

void BuildLeaveDialog(Node& root) {
    Node* leave = Popup(&root, "DT_Exit_Popup", {560, 320}, "LEAVE TABLE");
    auto* exit = leave->AddBehaviour<DT_Exit_Popup>();
    Node* lb = BoxOf(leave);
    Label(lb, "Message", {0, -20}, {480, 90}, "Leave the table and go back to the lobby?", 25, Color::Rgb(0xf4ead2))
        ->Txt()
        .wrap = true;
    GoldButton(lb, "BTN_YES", {-120, 90}, {200, 64}, "LEAVE", "common/button_red.svg", [exit] { exit->BTN_YES(); });
    GoldButton(lb, "Close_Popup", {120, 90}, {200, 64}, "STAY", "common/button_green.svg",
               [exit] { exit->Close_Popup(); });
}

}  // namespace dt_layout
