// The Slots scene's banner and pop-ups: the free spins badge, the win
// banner with its coins, the lucky players, the slide-in menu with its
// rules, and the leave dialog.
#include <array>
#include <cmath>

#include "games/common/game_layout.h"
#include "games/slots/slot_assets.h"
#include "games/slots/slot_big_win.h"
#include "games/slots/slot_exit_popup.h"
#include "games/slots/slot_layout_parts.h"
#include "games/slots/slot_lucky_player.h"
#include "games/slots/slot_manu.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace slot_layout {

namespace {

// The light behind a big win's title breathes. (Turning it would redraw
// a rotated picture of half the screen every frame, more than a frame's
// budget in software.)
class Slot_Breathe : public tv::Behaviour {
public:
    float t = 0;
    void Update(float dt) override {
        t += dt;
        // The sine runs from -1 to 1, so alpha stays between 0.5 and 1.0, and one breath takes 2π
        // / 4, about 1.6 seconds.
        node->alpha = 0.75f + 0.25f * std::sin(t * 4.f);
    }
};

// Builds one coin emitter under the banner and hands it back for Slot_BigWin to hold. It starts
// inactive, so no coins appear until its node is switched on. The y axis grows downwards here, so
// the positive gravity pulls the coins back down.
Node* Coins(Node* banner, const std::string& name, float rate, float burst, Color tint, float speed) {
    Node* n = tv::MakeNode(banner, name, {0, -40}, {10, 10});
    n->blocksRaycasts = false;
    auto& p = n->Particles();
    p.sprite = slot_assets::Picture("coin.svg");
    p.rate = rate;
    p.burst = burst;
    p.lifetime = 1.6f;
    p.speed = speed;
    p.speedJitter = speed * 0.5f;
    p.direction = -90;
    p.spread = 150;
    p.gravity = {0, 520};
    p.sizeStart = 30;
    p.sizeEnd = 22;
    p.colorStart = tint;
    // Ends on the same tint at zero alpha, so a coin fades out without shifting its hue.
    p.colorEnd = tint.WithAlpha(0);
    p.emitBox = {300, 20};
    // The seed comes from the name's length alone, so a shower has the same seed on every run. The
    // four names are 24, 21, 25 and 26 characters long, which keeps their seeds apart; for 24 it
    // is 24 * 7919 + 31 = 190087. Two names of equal length would share a seed.
    p.seed = static_cast<uint32_t>(name.size() * 7919u + 31u);
    n->SetActive(false);
    return n;
}

// One row of the lucky players' list.
void LuckyRow(Node* row) {
    // The height has to agree with the list's rowHeight of 58 set in BuildLuckyPlayers. This
    // function only lays out empty labels; SET_DATA writes the player into them later.
    row->size = {720, 58};
    row->blocksRaycasts = false;
    ui::ApplyLook(row, {ui::Fill(ui::kVelvetPill.bottom.WithAlpha(0.95f)), 12, 1, ui::kGold.WithAlpha(0.35f)});
    auto* r = row->AddBehaviour<Slot_PFB_BigWin_List>();
    r->IMG_Crown = Pic(row, "IMG_Crown", {-322, -2}, {50, 40}, "crown_1.svg");
    r->Txt_No = ui::Label(row, "Txt_No", {-270, 0}, {40, 30}, "", 22, ui::kGold, true);
    r->Txt_Name = ui::Label(row, "Txt_Name", {-140, 0}, {200, 30}, "", 21, ui::kWhite, true, tv::HAlign::Left);
    r->Txt_Date_time = ui::Label(row, "Txt_Date_time", {60, 0}, {190, 26}, "", 17, ui::kLilacText, false);
    // This replaces the x of 60 given at creation, so the date is centred on 30 and its box runs
    // from -65 to 125.
    r->Txt_Date_time->position.x = 30;
    r->Txt_Chips = ui::Label(row, "Txt_Chips", {170, 0}, {150, 30}, "", 21, ui::kGold, true, tv::HAlign::Right);
    r->OBJ_BigWin = Pic(row, "OBJ_BigWin", {302, 0}, {104, 34}, "badge_big_win.svg");
    // Both badges are resolved up front so that SET_DATA can choose between them for each player
    // by swapping the sprite.
    r->SP_BigWin = slot_assets::Picture("badge_big_win.svg");
    r->SP_Jackpot = slot_assets::Picture("badge_jackpot.svg");
}

}  // namespace

// A slash in `asset` marks a path that is used untouched; a bare file name such as "coin.svg" is
// looked up through slot_assets::Picture first. A new picture of the machine must therefore be
// passed without a folder.
Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    const bool base = asset.find('/') != std::string::npos;
    return ui::Picture(parent, name, pos, size, base ? asset : slot_assets::Picture(asset));
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick, float size) {
    return ui::OnClick(ui::Panel(parent, name, pos, {size, size}, {ui::kVelvetButton, ui::kRound, 3, ui::kGold}),
                       std::move(onClick));
}

// Returns the handles of the new pop-up: content goes on `panel`, the screen's behaviour on
// `root`. The handler of the close button is left to the caller, as BuildLuckyPlayers and
// BuildRules do right after this call.
ui::Popup SlotPopup(Node* root, const std::string& name, Vec2 panelSize, const std::string& title,
                    const std::string& closeName) {
    return ui::BuildPopup(root, name, ui::PopupSpec(panelSize).Framed(kFrame, title).WithClose(closeName));
}

// The free spins badge beside the reels: it stays up across spins.
void BuildFreeSpin(Node& root) {
    // Centred on x 552 and 168 wide, the badge starts at 468, clear of the reels, whose five
    // columns of 150 reach only to 375.
    Node* badge = Pic(&root, "Slot_FreeSpin", {552, -40}, {168, 145}, "free_spins.svg");
    badge->blocksRaycasts = false;
    auto* fs = badge->AddBehaviour<Slot_FreeSpin>();
    fs->Txt_FreeSpin_Count = ui::Label(badge, "Txt_FreeSpin_Count", {0, 34}, {110, 46}, "", 40, ui::kGoldPale, true);
    badge->Hide();
}

// The banner over the reels: its special title with turning light above,
// the winning lines' entries, and the four coin showers.
void BuildBigWin(Node& root) {
    // At the foot of the reels, so the lit lines above stay in sight; a
    // special win's title rises over the reels.
    Node* banner = tv::MakeNode(&root, "Slot_BigWin", {0, 262}, {700, 150});
    banner->blocksRaycasts = false;  // the stop control stays in reach while it shows
    auto* bw = banner->AddBehaviour<Slot_BigWin>();
    Node* special = tv::MakeNode(banner, "BigWin_OBJ", {0, -160}, {600, 140});
    special->blocksRaycasts = false;
    Pic(special, "Rays", {0, 0}, {620, 340}, "rays.svg")->AddBehaviour<Slot_Breathe>();
    Pic(banner, "Panel", {0, 0}, {700, 150}, "win_panel.svg");
    // The panel was added after the title group and would cover the lower part of its rays, which
    // reach y 10 while the panel begins at -75. Moving the group to the end puts it in front of
    // the panel; the entries and coins are added later and so come after it.
    special->SetAsLastSibling();
    bw->BigWin_OBJ = special;
    bw->IMG_Big_Win_Jackpot = Pic(special, "IMG_Big_Win_Jackpot", {0, 0}, {540, 127}, "title_big_win.svg");
    bw->SP_Big_Win = slot_assets::Picture("title_big_win.svg");
    bw->SP_Jackpot = slot_assets::Picture("title_jackpot.svg");
    bw->SP_FreeSpin = slot_assets::Picture("title_free_spins.svg");
    special->SetActive(false);
    Node* entries = tv::MakeNode(banner, "BigList_Items", {0, 4}, {660, 120});
    entries->blocksRaycasts = false;
    // Entries sit 130 apart at x -260, -130, 0, 130 and 260. At 120 wide they leave gaps of 10 and
    // end at 320, inside the 330 half width of their parent.
    for (int i = 0; i < 5; ++i) {
        Node* e = ui::Panel(entries, "Slot_Big_Items_" + std::to_string(i + 1), {(i - 2) * 130.f, 0}, {120, 114},
                            {ui::kVelvetWell, 16, 2, ui::kGold.WithAlpha(0.8f)});
        e->blocksRaycasts = false;
        auto* item = e->AddBehaviour<Slot_Big_Items>();
        item->IMG_Result = Pic(e, "IMG_Result", {0, -16}, {84, 72}, "seven.svg");
        item->IMG_Result->Img().preserveAspect = true;
        item->TxtPrice = ui::Label(e, "TxtPrice", {0, 36}, {112, 30}, "", 21, ui::kGoldPale, true);
        e->Hide();
        // Pushed in left to right order, so index 0 is the leftmost entry and valid indices run
        // from 0 to 4. Each entry starts hidden.
        bw->BigList_Items.push_back(item);
    }
    // With a rate of 0 this shower is a single burst of 26 coins; the three below add a steady
    // stream to their bursts.
    bw->Simple_Coin_Partical_OBJ = Coins(banner, "Simple_Coin_Partical_OBJ", 0, 26, ui::kWhite, 520);
    bw->BIG_Coin_Partical_OBJ = Coins(banner, "BIG_Coin_Partical_OBJ", 45, 50, ui::kWhite, 760);
    bw->Jackpot_Coin_Partical_OBJ = Coins(banner, "Jackpot_Coin_Partical_OBJ", 70, 80, Color{1, 0.85f, 0.7f, 1}, 840);
    bw->FreeSpin_Coin_Partical_OBJ =
        Coins(banner, "FreeSpin_Coin_Partical_OBJ", 35, 40, Color{0.75f, 0.95f, 1, 1}, 700);
    banner->Hide();
}

// Builds the pop-up and fills in the fields that Slot_LuckyPlayer works with. The handlers capture
// `lp` as a plain pointer, which holds because the behaviour belongs to the root of the same
// pop-up as the controls that call it.
void BuildLuckyPlayers(Node& root) {
    ui::Popup p = SlotPopup(&root, "Slot_LuckyPlayer", {800, 590}, "LUCKY PLAYERS", "CLOSE_History");
    auto* lp = p.root->AddBehaviour<Slot_LuckyPlayer>();
    ui::OnClick(p.close, [lp] { lp->CLOSE_History(); });
    lp->Img_New_History = Pic(p.panel, "Img_New_History", {0, -206}, {460, 64}, "tabs_new.svg");
    lp->SP_New = slot_assets::Picture("tabs_new.svg");
    lp->SP_History = slot_assets::Picture("tabs_history.svg");
    ui::TabLook look;
    look.restyle = false;  // the strip's picture shows the choice; the labels' colours are the screen's
    // The bar is created without tabs of its own; the two buttons are adopted below. The
    // callback's index follows the order of adoption, so 0 has to stay NEW and 1 HISTORY, the same
    // numbers that Slot_LuckyPlayer::Tab selects.
    lp->Tabs = ui::BuildTabBar(
        p.panel, "Tabs", {0, -206}, {460, 64}, {},
        [lp](int i) {
            if (i == 0)
                lp->BTN_New_Player();
            else
                lp->BTN_History_Player();
        },
        look);
    // `label` is a reference to the field in `lp`, so the call stores the new label there
    // directly. The bar must exist before this runs, since the button is adopted into it. Both
    // labels start in the unchosen colour until Tab tints them.
    auto tab = [&](const char* name, float x, const char* labelName, const char* text, Node*& label) {
        Node* b = tv::MakeNode(p.panel, name, {x, -206}, {224, 56});
        label = ui::Label(b, labelName, {0, -1}, {200, 34}, text, 22, Slot_LuckyPlayer::kOther, true);
        label->blocksRaycasts = false;
        lp->Tabs->Adopt(b);
    };
    tab("BTN_New_Player", -115, "lbl_New", "NEW", lp->lbl_New);
    tab("BTN_History_Player", 115, "lbl_History", "HISTORY", lp->lbl_History);
    lp->List = ui::BuildScrollList(p.panel, "BigWin_List", {0, 52}, {740, 420}, "DataParent");
    lp->List->rowHeight = 58;
    lp->DataParent = lp->List->content;
    // Makes one blank row under the given parent. SET_LIST_DATA calls this for each player and
    // then fills the row through its behaviour.
    lp->PFB_BigWin_List = [](Node* parent) {
        Node* row = parent->Add("Slot_PFB_BigWin_List");
        LuckyRow(row);
        return row;
    };
    // Crowns 1 to 3 land at indices 0 to 2, matching the zero-based place that SET_DATA uses to
    // pick one.
    for (int n = 1; n <= 3; ++n)
        lp->Crown_SP_List.push_back(slot_assets::Picture("crown_" + std::to_string(n) + ".svg"));
}

// The returned menu is what BuildRules needs, so this has to run before it.
Slot_Manu* BuildMenu(Node& root) {
    gamekit::MenuLayout menu;
    menu.node = "Slot_Manu";
    menu.lobbyButton = "Open_Popup";
    menu.onLobby = [](gamekit::Menu&) {
        // The dialog is looked up at the moment of the tap, so the menu can be built before the
        // leave dialog exists.
        if (Slot_Exit_Popup::Inst) Slot_Exit_Popup::Inst->Open_Popup();
    };
    menu.rulesIcon = slot_assets::Symbol("seven");
    menu.iconSize = {46, 46};
    return gamekit::BuildMenu<Slot_Manu>(root, menu);
}

// The rules: how to play, then the paytable with each symbol's picture.
void BuildRules(Node& root, Slot_Manu* menu) {
    ui::Popup p = SlotPopup(&root, "Rules_SC", {860, 600}, "SLOTS RULES", "Rules_Close");
    ui::OnClick(p.close, [menu] { menu->Rules_Close(); });
    // The menu keeps the list as well, so it can reach the rules after this function has returned.
    menu->RulesContent = ui::BuildScrollList(p.panel, "Rules_List", {0, 34}, {800, 500}, "RulesContent");
    ui::ScrollList* list = menu->RulesContent;
    list->spacing = 8;
    // The row's height is fixed by the caller and does not follow the text, so a longer rule needs
    // a larger number. The bullet hangs 16 below the row's top edge: at height 88 its centre is at
    // -44 + 16 = -28, level with the start of the top-aligned text.
    auto paragraph = [list](const std::string& name, const std::string& text, float height) {
        Node* n = list->content->Add(name);
        n->size = {780, height};
        n->blocksRaycasts = false;
        ui::Panel(n, "Bullet", {-378, -height * 0.5f + 16}, {16, 16}, {ui::kGold, ui::kRound});
        Node* t = ui::Label(n, "Text", {14, 0}, {740, height}, text, 21, ui::kCream, false, tv::HAlign::Left);
        t->Txt().wrap = true;
        t->Txt().valign = tv::VAlign::Top;
    };
    paragraph("Rule_0",
              "Choose how many of the nine lines to play and the bet on each line; the total bet is the bet times "
              "the lines. Tap SPIN to spin once. Hold SPIN for a second to spin automatically until you press STOP.",
              88);
    paragraph("Rule_1",
              "A line pays three, four or five of a kind in a row from the leftmost reel, times the bet on the line. "
              "The WILD stands for every symbol except the SCATTER.",
              88);
    paragraph("Rule_2",
              "SCATTER symbols pay anywhere on the reels, times the total bet: 3, 4 or 5 of them pay 2x, 10x or 50x "
              "and give 10, 15 or 20 free spins at the same bet, played for you.",
              88);
    paragraph("Rule_3",
              "Every bet adds to the JACKPOT. Five sevens on a played line win it, in proportion to your bet on the "
              "line. A win of 15 times your total bet or more is a BIG WIN.",
              88);
    // The paytable, as the machine pays it: times the line bet for 3, 4 and 5.
    struct Pay {
        // Serves twice: as the name of the cell's node and as the key for slot_assets::Symbol, so
        // it must be a symbol known there.
        const char* symbol;
        const char* pays;
    };
    // These are display strings only, so they must be edited by hand whenever the machine's pays
    // change. They list five of a kind first: the bar pays 500 for five, 150 for four and 50 for
    // three.
    const std::array<Pay, 9> table = {{{"wild", "2500  \xC2\xB7  400  \xC2\xB7  100"},
                                       {"seven", "1000  \xC2\xB7  300  \xC2\xB7  80"},
                                       {"bar", "500  \xC2\xB7  150  \xC2\xB7  50"},
                                       {"bell", "250  \xC2\xB7  80  \xC2\xB7  30"},
                                       {"watermelon", "150  \xC2\xB7  60  \xC2\xB7  20"},
                                       {"grapes", "100  \xC2\xB7  40  \xC2\xB7  15"},
                                       {"orange", "75  \xC2\xB7  30  \xC2\xB7  10"},
                                       {"lemon", "50  \xC2\xB7  20  \xC2\xB7  6"},
                                       {"cherry", "50  \xC2\xB7  20  \xC2\xB7  6"}}};
    Node* head = list->content->Add("Paytable_Header");
    head->size = {780, 34};
    head->blocksRaycasts = false;
    ui::Label(head, "Text", {0, 0}, {760, 30}, "PAYTABLE  (x line bet for 5  \xC2\xB7  4  \xC2\xB7  3 in a row)", 22,
              ui::kGold, true);
    // Steps three symbols at a time, giving Paytable_0 to Paytable_2 for the nine entries. The
    // second bound in the inner loop allows a last row that is not full if the table's length
    // stops being a multiple of three.
    for (size_t i = 0; i < table.size(); i += 3) {
        Node* row = list->content->Add("Paytable_" + std::to_string(i / 3));
        row->size = {780, 84};
        row->blocksRaycasts = false;
        for (size_t k = 0; k < 3 && i + k < table.size(); ++k) {
            // Cell centres are -260, 0 and 260; at 248 wide they leave gaps of 12 and end at 384,
            // within the row's half width of 390.
            const float x = -260.f + 260.f * static_cast<float>(k);
            Node* cellBox = ui::Panel(row, table[i + k].symbol, {x, 0}, {248, 80}, {ui::kGlass, 14});
            cellBox->blocksRaycasts = false;
            Pic(cellBox, "Symbol", {-82, 0}, {78, 68}, slot_assets::Symbol(table[i + k].symbol))->Img().preserveAspect =
                true;
            ui::Label(cellBox, "Pays", {40, 0}, {160, 30}, table[i + k].pays, 19, ui::kWhite, true);
        }
    }
}

// The shared template builds the dialog; only the frame, node names and wording are chosen here.
// Designated initialisers must keep the order in which the struct declares its fields.
void BuildLeaveDialog(Node& root) {
    gamekit::BuildLeaveDialog<Slot_Exit_Popup>(root, kFrame,
                                               {.node = "Slot_Exit_Popup",
                                                .title = "LEAVE SLOTS",
                                                .message = "Leave the machine and go back to the lobby?",
                                                .messageName = "Txt_Message",
                                                .leaveCaption = "Txt_Yes",
                                                .stayCaption = "Txt_Stay"});
}

}  // namespace slot_layout
