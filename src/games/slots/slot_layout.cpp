// The Slots machine on the 1280x720 design: the cabinet with its five reels
// in the middle, the nine paylines over them with their numbers on the side
// rails, the jackpot marquee and the player above, the line and bet
// controls and the spin control below; the banner and the pop-ups on top
// (slot_layout_panels.cpp).
#include "games/slots/slot_layout.h"

#include <array>

#include "games/slots/slot_anim.h"
#include "games/slots/slot_assets.h"
#include "games/slots/slot_exit_popup.h"
#include "games/slots/slot_layout_parts.h"
#include "games/slots/slot_lucky_player.h"
#include "games/slots/slot_manager.h"
#include "games/slots/slot_manu.h"
#include "games/slots/slot_sound_manager.h"
#include "games/slots/slot_spin_handler.h"
#include "games/slots/slot_ui_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/animator.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using namespace slot_layout;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace {

// What the strips show going by: the blurred pictures by strip position
// (the first seven on spinner set 1, the next on set 2).
constexpr std::array<const char*, 2 * kStripPictures> kStripSymbols = {
    "bell",   "cherry", "bar",    "lemon",   "seven", "grapes", "watermelon",
    "orange", "wild",   "cherry", "scatter", "lemon", "bell",   "grapes"};
// The machine before its first result.
constexpr std::array<const char*, Slot_Spin_Handler::kCells> kFirstCells = {
    "bell",  "cherry",     "lemon",  "bar",    "grapes",  // top row
    "seven", "watermelon", "wild",   "orange", "cherry",  // middle
    "lemon", "bar",        "grapes", "bell",   "seven"};  // bottom
// Each line's colour, lines 1 to 9.
constexpr std::array<Color, slot_lines::kLines> kLineColours = {
    Color::Rgb(0xff3b3b), Color::Rgb(0xffd34a), Color::Rgb(0x3ee06a), Color::Rgb(0x4aa8ff), Color::Rgb(0xff5ad0),
    Color::Rgb(0xff9a2a), Color::Rgb(0x3ae8e8), Color::Rgb(0xb8ff3a), Color::Rgb(0xc87aff)};
constexpr float kBadgeX = 405;

struct Controllers {
    Slot_Manager* sm;
    Slot_UI_Manager* ui;
    Slot_Spin_Handler* spin;
    Slot_Anim* anim;
};

// ---- animator states ------------------------------------------------------------------------

// A lit symbol breathes while its line is shown.
void AddPulseState(Node* glow) {
    glow->Anim().states["Admin_Scale"] = [](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.scale = {1, 1};
        tv::Tweens().Scale(&n, {1.08f, 1.08f}, 0.38f)->SetEase(tv::Ease::InOutSine).SetLoops(-1, tv::LoopType::Yoyo);
    };
}

void AddReelState(Node* strip) {
    strip->Anim().states["SlotAnim"] = [](Node& n) {
        if (auto* reel = n.GetBehaviour<Slot_Reel>()) reel->Spin();
    };
}

// The vertical position of a line's number on a side rail: three numbers
// for each row, in line order, beside the row the line starts (or ends) on.
float BadgeY(int line, bool right) {
    const int row = slot_lines::kRows[line - 1][right ? slot_lines::kReels - 1 : 0];
    int slot = 0;
    for (int other = 1; other < line; ++other)
        if (slot_lines::kRows[other - 1][right ? slot_lines::kReels - 1 : 0] == row) ++slot;
    return (row - 1) * kCellH + (slot - 1) * 40.f;
}

Node* LineBadge(Node* parent, const std::string& name, Vec2 pos, int line, Color colour, bool lit) {
    Node* b = ui::Panel(parent, name, pos, {36, 36},
                        {lit ? ui::Fill(colour) : ui::Fill(ui::kVelvetWell.top), ui::kRound, 2.5f,
                         lit ? ui::kWhite : colour.WithAlpha(0.8f)});
    b->blocksRaycasts = false;
    ui::Label(b, "No", {0, -1}, {34, 30}, std::to_string(line), 20, lit ? ui::kInk : colour, true)->Txt().shadow =
        lit ? ui::kClear : ui::kTextShadow;
    return b;
}

// ---- the scene's regions --------------------------------------------------------------------

Controllers BuildControllers(Node& root) {
    Node* gm = root.Add("Slot_GameManager");
    gm->size = {0, 0};
    Controllers c{gm->AddBehaviour<Slot_Manager>(), gm->AddBehaviour<Slot_UI_Manager>(),
                  gm->AddBehaviour<Slot_Spin_Handler>(), gm->AddBehaviour<Slot_Anim>()};
    gamekit::SetUpSources(gm->AddBehaviour<Slot_SoundManager>(), gm,
                          {.music = "slot_music", .effects = "slot_sfx_", .count = slot_sfx::BigWin + 1});
    for (const char* s : slot_assets::kSymbols) {
        c.spin->All_Item_Sprite.push_back(slot_assets::Symbol(s));
        c.ui->All_Item_Sprite.push_back(slot_assets::Symbol(s));
        c.ui->All_Item_Sprite_Glow.push_back(slot_assets::Glow(s));
    }
    for (const char* s : kStripSymbols) c.ui->List_Blur_Sprite.push_back(slot_assets::Blur(s));
    return c;
}

// One spinner set: five strips in a window that clips them.
Node* BuildSpinnerSet(Node* machine, const std::string& name, int set, const Controllers& c) {
    Node* window = tv::MakeNode(machine, name, {0, 0}, {5 * kCellW, 3 * kCellH});
    window->clipChildren = true;
    window->blocksRaycasts = false;
    std::vector<Node*>& animators = set == 0 ? c.sm->All_Slot_Animator : c.sm->All_Slot_Animator_2;
    for (int reel = 0; reel < slot_lines::kReels; ++reel) {
        Node* strip =
            tv::MakeNode(window, "Reel_" + std::to_string(reel + 1), {CellPos(reel, 1).x, 0}, {kCellW, 3 * kCellH});
        strip->blocksRaycasts = false;
        auto* motion = strip->AddBehaviour<Slot_Reel>();
        motion->rowHeight = kCellH;
        // The strip pictures, each one of the blur list's positions: the
        // reels take them in a different order, so no two strips run alike.
        std::vector<Node*> pictures(kStripPictures);
        motion->landingSprites.resize(kStripPictures);
        for (int i = 0; i < kStripPictures; ++i) {
            const int row = (i + 3 * reel) % kStripPictures;
            const int position = set * kStripPictures + i;
            Node* p = ui::Picture(strip, "Strip_" + std::to_string(row + 1), {0, 0}, kSymbolSize,
                                  c.ui->List_Blur_Sprite[static_cast<size_t>(position)], true);
            p->blocksRaycasts = false;
            pictures[static_cast<size_t>(row)] = p;
            motion->landingSprites[static_cast<size_t>(row)] = slot_assets::Symbol(kStripSymbols[position]);
            c.ui->List_Item_Images[static_cast<size_t>(reel)].push_back(p);
        }
        motion->rows = pictures;
        motion->blurOf = [](const std::string& sprite) {
            const std::string name = slot_assets::NameOf(sprite);
            return sprite == slot_assets::Symbol(name) ? slot_assets::Blur(name) : std::string();
        };
        for (int row = 0; row < 3; ++row) {
            const int cell = row * slot_lines::kReels + reel;
            Node* p = ui::Picture(strip, "Cell_" + std::to_string(cell), {0, 0}, kSymbolSize,
                                  slot_assets::Symbol(kFirstCells[static_cast<size_t>(cell)]), true);
            p->blocksRaycasts = false;
            motion->rows.push_back(p);
            c.spin->Item_Images[static_cast<size_t>(cell)].push_back(p);
        }
        motion->Layout();
        AddReelState(strip);
        // The set's last reel landing hands over to the other set.
        if (reel == slot_lines::kReels - 1)
            motion->onLanded = [] {
                if (Slot_Anim::Inst) Slot_Anim::Inst->Stop_Anim_First();
            };
        animators.push_back(strip);
    }
    return window;
}

void BuildMachine(Node& root, const Controllers& c) {
    Node* machine = tv::MakeNode(&root, "Machine", kMachinePos, {900, 470});
    machine->blocksRaycasts = false;
    Pic(machine, "Reels", {0, 0}, {5 * kCellW, 3 * kCellH}, "reels.svg");
    c.anim->Anim_First_OBJ = BuildSpinnerSet(machine, "Anim_First_OBJ", 0, c);
    c.anim->Anim_Second_OBJ = BuildSpinnerSet(machine, "Anim_Second_OBJ", 1, c);
    c.anim->Anim_Second_OBJ->Hide();
    // The reels' roundness: dark at their top and bottom (two bands, so the
    // spinning strips between them are not blended over).
    Pic(machine, "Reel_Shade_Top", {0, -1.5f * kCellH + 35}, {5 * kCellW, 70}, "reel_shade_top.svg");
    Pic(machine, "Reel_Shade_Bottom", {0, 1.5f * kCellH - 35}, {5 * kCellW, 70}, "reel_shade_bottom.svg");
    Pic(machine, "Cabinet", {0, 0}, {900, 470}, "machine.svg");

    // The line numbers on the side rails, and each line drawn across the
    // reels with its lit numbers: the line's indicator.
    Node* numbers = tv::MakeNode(machine, "Line_Numbers", {0, 0}, {900, 470});
    numbers->blocksRaycasts = false;
    for (int line = 1; line <= slot_lines::kLines; ++line) {
        const Color colour = kLineColours[static_cast<size_t>(line - 1)];
        LineBadge(numbers, "Number_L" + std::to_string(line), {-kBadgeX, BadgeY(line, false)}, line, colour, false);
        LineBadge(numbers, "Number_R" + std::to_string(line), {kBadgeX, BadgeY(line, true)}, line, colour, false);
    }
    for (int line = 1; line <= slot_lines::kLines; ++line) {
        const Color colour = kLineColours[static_cast<size_t>(line - 1)];
        Node* indicator = tv::MakeNode(machine, "Line_" + std::to_string(line), {0, 0}, {900, 470});
        indicator->blocksRaycasts = false;
        std::vector<Vec2> points{{-kBadgeX, BadgeY(line, false)}};
        for (int reel = 0; reel < slot_lines::kReels; ++reel)
            points.push_back(CellPos(reel, slot_lines::kRows[line - 1][reel]));
        points.push_back({kBadgeX, BadgeY(line, true)});
        Node* shadow = tv::MakeNode(indicator, "Shadow", {0, 3}, {900, 470});
        shadow->Line().points = points;
        shadow->Line().width = 8;
        shadow->Line().color = ui::kBlack.WithAlpha(0.45f);
        Node* path = tv::MakeNode(indicator, "Path", {0, 0}, {900, 470});
        path->Line().points = points;
        path->Line().width = 4;
        path->Line().color = colour;
        LineBadge(indicator, "Badge_L", points.front(), line, colour, true);
        LineBadge(indicator, "Badge_R", points.back(), line, colour, true);
        c.ui->Line_OBJ.push_back(indicator);
    }
    // A glowing picture over each cell of each line, lit when the line wins.
    for (int line = 1; line <= slot_lines::kLines; ++line)
        for (int reel = 0; reel < slot_lines::kReels; ++reel) {
            Node* glow = tv::MakeNode(machine, "Glow_" + std::to_string(line) + "_" + std::to_string(reel + 1),
                                      CellPos(reel, slot_lines::kRows[line - 1][reel]), {kCellW, kCellH + 2});
            glow->blocksRaycasts = false;
            glow->Img().enabled = false;
            AddPulseState(glow);
            c.ui->Line_Glow[static_cast<size_t>(line - 1)].push_back(glow);
        }
}

// The menu button, the player, the jackpot, the lucky player, the lucky
// players' button and the way out.
void BuildTopBar(Node& root, const Controllers& c) {
    Node* menu = RoundButton(&root, "Open_Manu", {-594, -322}, [] {
        if (Slot_Manu::Inst) Slot_Manu::Inst->Open_Manu();
    });
    for (int i = 0; i < 3; ++i)
        ui::Panel(menu, "Bar" + std::to_string(i), {0, -10.f + 10 * i}, {28, 5}, {ui::kGold, 2.5f})->blocksRaycasts =
            false;

    Node* player = ui::Panel(&root, "Player", {-380, -322}, {300, 62}, {ui::kVelvetWell, ui::kPill, 2, ui::kGold});
    Node* pic = Pic(player, "User_Pic", {-118, 0}, {50, 50}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    c.ui->User_Pic = pic->AddBehaviour<IMGLoader>();
    ui::Panel(player, "Pic_Rim", {-118, 0}, {54, 54}, {ui::kClear, ui::kRound, 3, ui::kGold})->blocksRaycasts = false;
    c.ui->Txt_UserName =
        ui::Label(player, "Txt_UserName", {14, -13}, {200, 24}, "", 19, ui::kWhite, true, tv::HAlign::Left);
    Pic(player, "Coin", {-79, 13}, {22, 22}, "common/coin.svg");
    c.ui->TxtChips = ui::Label(player, "TxtChips", {24, 13}, {176, 24}, "", 20, ui::kGold, true, tv::HAlign::Left);
    // Shown before anything arrives, the stored balance.
    if (GS::Inst) c.ui->SET_WALLET(GS::Inst->_userData.Chips);
    c.ui->TxtGameID = ui::Label(&root, "TxtGameID", {-380, -280}, {300, 20}, "", ui::kTextFine - 2, ui::kFaint, false);

    Node* jackpot = Pic(&root, "Jackpot", {0, -306}, {480, 110}, "jackpot_plate.svg");
    c.ui->Txt_Jackpot = ui::Label(jackpot, "Txt_Jackpot", {0, 16}, {380, 44}, "", 36, ui::kGoldPale, true);
    c.ui->Txt_Jackpot->Txt().shadow = ui::kBlack.WithAlpha(0.9f);

    Node* lucky = ui::Panel(&root, "Lucky_Player", {340, -322}, {270, 56}, {ui::kVelvetWell, ui::kPill, 2, ui::kGold});
    ui::Label(lucky, "Txt_Lucky_Caption", {0, -13}, {230, 20}, "LUCKY PLAYER", 15, ui::kGold, true);
    c.ui->Txt_LuckyPlayerName = ui::Label(lucky, "Txt_LuckyPlayerName", {0, 11}, {240, 26}, "", 20, ui::kWhite, true);
    Node* cup = RoundButton(&root, "OPEN_History", {520, -322}, [] {
        if (Slot_LuckyPlayer::Inst) Slot_LuckyPlayer::Inst->OPEN_History();
    });
    ui::AddIcon(cup, slot_assets::Picture("trophy.svg"), {0, 0}, {44, 44});
    ui::OnClick(ui::Picture(&root, "Open_Popup", {594, -322}, {58, 58}, "common/back.svg"), [] {
        if (Slot_Exit_Popup::Inst) Slot_Exit_Popup::Inst->Open_Popup();
    });
}

Node* ValuePlate(Node* bar, const std::string& caption, const std::string& captionName, float x, float width,
                 Node*& value, const std::string& valueName, const std::string& text, Color colour) {
    ui::Label(bar, captionName, {x, -32}, {width + 60, 22}, caption, 15, ui::kGold, true);
    Node* plate = ui::Panel(bar, valueName + "_Plate", {x, 8}, {width, 46}, kWell);
    value = ui::Label(plate, valueName, {0, -1}, {width - 12, 38}, text, 26, colour, true);
    return plate;
}

// Lines and bet with their minus and plus, the total bet, MAX, the total
// won, and the spin control with the stop control in its place.
void BuildControls(Node& root, const Controllers& c) {
    Node* bar = ui::Panel(&root, "Controls", {0, 306}, {1280, 108}, {ui::kVelvetBar, 0});
    ui::Panel(bar, "Trim", {0, -53}, {1280, 3}, {ui::kTrim, 0});
    Slot_UI_Manager* uim = c.ui;
    auto stepper = [&](const char* caption, const char* captionName, float x, float width, Node*& value,
                       const char* valueName, const char* text, const std::string& op) {
        ValuePlate(bar, caption, captionName, x, width, value, valueName, text, ui::kWhite);
        for (const char* sign : {"m", "p"}) {
            const std::string arg = sign;
            Node* b = ui::OnClick(Pic(bar, op + "_" + arg, {x + (arg == "p" ? 1 : -1) * (width * 0.5f + 34), 8},
                                      {52, 52}, arg == "p" ? "plus.svg" : "minus.svg"),
                                  [uim, op, arg] {
                                      if (op == "Btn_Line_Plus_Minus")
                                          uim->Btn_Line_Plus_Minus(arg);
                                      else
                                          uim->Btn_Bet_Plus_Minus(arg);
                                  });
            b->blocksRaycasts = true;
        }
    };
    // The layout's first texts: nine lines of the list's first bet, as the controls start.
    stepper("LINES", "Txt_Lines_Caption", -520, 74, uim->Txt_Line, "Txt_Line", "9", "Btn_Line_Plus_Minus");
    stepper("BET", "Txt_Bet_Caption", -275, 100, uim->Txt_Bet, "Txt_Bet", "10", "Btn_Bet_Plus_Minus");
    ValuePlate(bar, "TOTAL BET", "Txt_TotalBet_Caption", -45, 150, uim->Txt_Total_Bet, "Txt_Total_Bet", "90",
               ui::kGoldPale);
    ui::PlateButton(bar, "BTN_MAX", {128, 8}, {132, 56}, ui::kGoldBand,
                    ui::Caption("MAX BET").Name("Txt_Max").Size(ui::kTextCaption), [uim] { uim->BTN_MAX(); });
    ValuePlate(bar, "WIN", "Txt_Win_Caption", 318, 190, uim->Txt_Total_Won, "Txt_Total_Won", "0.00",
               Color::Rgb(0x7dff9a));

    Slot_Manager* sm = c.sm;
    // The spin control is read by the machine itself, press and hold (Slot_Manager::Update).
    Node* spin = Pic(&root, "BTN_SPIN", {544, 282}, {156, 156}, "spin.svg");
    spin->Btn();
    ui::Label(spin, "Txt_Spin_Hint", {0, 36}, {110, 20}, "HOLD: AUTO", 13, ui::kParchment, true)->blocksRaycasts =
        false;
    sm->Spin_Button = spin;
    Node* stop = ui::OnClick(Pic(&root, "BTN_AutoSpin_Stop", {544, 282}, {156, 156}, "stop.svg"),
                             [sm] { sm->BTN_AutoSpin_Stop(); });
    ui::Label(stop, "Txt_Stop_Hint", {0, 36}, {110, 20}, "AUTO SPIN", 13, ui::kParchment, true)->blocksRaycasts = false;
    stop->SetActive(false);
    sm->Auto_Spin_Button = stop;
}

// The picture over everything while the machine opens.
void BuildIntro(Node& root, Slot_Manager* sm) {
    Node* intro = Pic(&root, "OBJ_Splace", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "intro.svg");
    intro->Img().raycastTarget = true;  // no press reaches the machine under it
    intro->SetActive(false);
    sm->OBJ_Splace = intro;
}

}  // namespace

void BuildSlotScene(Node& root) {
    Pic(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "background.svg");
    const Controllers c = BuildControllers(root);
    BuildMachine(root, c);
    BuildTopBar(root, c);
    BuildControls(root, c);
    BuildFreeSpin(root);
    BuildBigWin(root);
    BuildIntro(root, c.sm);
    // The pop-ups, above the machine.
    BuildLuckyPlayers(root);
    Slot_Manu* menu = BuildMenu(root);
    BuildRules(root, menu);
    BuildLeaveDialog(root);
}
