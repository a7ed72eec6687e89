// The Roulette table, laid out on the 1280x720 design over table.svg: the
// wheel on the left, the betting felt on the right, the recent numbers and
// the total bet under it (all of them in the table that zooms onto the wheel
// while it spins), three seats on each side, the player's strip along the
// bottom, the round's countdown on top, the round's effects over it and the
// pop-ups above everything (rl_layout_panels.cpp).
#include "games/roulette/rl_layout.h"

#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_bet_selection.h"
#include "games/roulette/rl_history_manager.h"
#include "games/roulette/rl_layout_parts.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_manu.h"
#include "games/roulette/rl_pfb_coins.h"
#include "games/roulette/rl_player_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_spin_wheel.h"
#include "games/roulette/rl_timer.h"
#include "games/roulette/rl_ui_manager.h"
#include "games/table/table_layout.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "ui/kit.h"

using namespace rl_layout;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace {

constexpr Vec2 kWheelAt{-318, -52};
// Where the wheel comes to lie while the table is zoomed onto it.
constexpr Vec2 kWheelZoomedAt{-130, -20};
constexpr int kChipValues[] = {10, 50, 100, 500, 1000, 5000};
// The band between the two columns of seats: the table, zoomed or not, is
// drawn only there, so the zoomed felt never runs under the seats.
constexpr float kBandHalfWidth = 517;
constexpr Color kVeil{0, 0.02f, 0.01f, 0.62f};

// ---- animator states ---------------------------------------------------------------

// The table zooms onto the wheel while it spins, and back for the result; a
// veil over the felt (under the wheel) darkens it meanwhile. The plates under
// the felt are drawn shapes, drawn afresh at every scale: they fade out of
// the zoom, where they would be off the screen anyway. The veil beside the
// seats darkens the rest of the screen with it.
void AddZoomStates(Node* table, Node* veil, Node* sideVeil, Node* underFelt) {
    const Vec2 zoomedAt = kWheelZoomedAt - kWheelAt * kZoom;
    tv::Ref<Node> shade = veil, sides = sideVeil, under = underFelt;
    auto fade = [](const tv::Ref<Node>& ref, float to, float seconds) {
        if (Node* v = ref.get()) {
            tv::Tweens().KillTarget(v);
            tv::Tweens().FadeGroup(v, to, seconds);
        }
    };
    table->Anim().states["Table_Anim_Start"] = [zoomedAt, shade, sides, under, fade](Node& n) {
        tv::Tweens().KillTarget(&n);
        tv::Tweens().Move(&n, zoomedAt, 0.8f)->SetEase(tv::Ease::InOutSine);
        tv::Tweens().Scale(&n, {kZoom, kZoom}, 0.8f)->SetEase(tv::Ease::InOutSine);
        fade(shade, 1, 0.8f);
        fade(sides, 1, 0.8f);
        fade(under, 0, 0.2f);
    };
    table->Anim().states["Table_Anim_Stop"] = [shade, sides, under, fade](Node& n) {
        tv::Tweens().KillTarget(&n);
        tv::Tweens().Move(&n, {0, 0}, 0.6f)->SetEase(tv::Ease::InOutSine);
        tv::Tweens().Scale(&n, {1, 1}, 0.6f)->SetEase(tv::Ease::InOutSine);
        fade(shade, 0, 0.6f);
        fade(sides, 0, 0.6f);
        if (Node* u = under.get()) {
            tv::Tweens().KillTarget(u);
            tv::Tweens().FadeGroup(u, 1, 0.3f)->SetDelay(0.5f);
        }
    };
}

// ---- pieces of the table ---------------------------------------------------------------

struct Controllers {
    Roullate_Manager* rm;
    Roullate_UI_Manager* ui;
    Roullate_Timer* timer;
    Roullate_PlayerManager* pm;
};

// The table's controllers on one node, with the chips' sound source and the
// table's artwork lists.
Controllers BuildControllers(Node& root) {
    Node* gm = root.Add("Roullate_GameManager");
    gm->size = {0, 0};
    Controllers c{gm->AddBehaviour<Roullate_Manager>(), gm->AddBehaviour<Roullate_UI_Manager>(),
                  gm->AddBehaviour<Roullate_Timer>(), gm->AddBehaviour<Roullate_PlayerManager>()};
    tablekit::SetUpChips(gm, c.rm, c.pm, RL_MakeCoin, {std::begin(kChipValues), std::end(kChipValues)});
    return c;
}

// The music and effects. Built after the menu: the menu's start writes the
// switches a first visit has not stored yet, and the music starts with the
// sound manager only when "music" is 1.
void BuildSound(Node& root) {
    Node* sm = root.Add("Roullate_SoundManager");
    sm->size = {0, 0};
    gamekit::SetUpSources(sm->AddBehaviour<Roullate_SoundManager>(), sm,
                          {.music = "rl_music", .effects = "rl_sfx_", .count = rl_sfx::kCount, .asset = RL_Asset});
}

// The wheel with its anchor, in the zooming table.
void BuildWheelArea(Node* table) {
    tv::MakeNode(table, "SpinWheel2D_Position", kWheelAt, {10, 10})->blocksRaycasts = false;
    RouletteSpinWheel* wheel = BuildWheel(table, kWheelAt, kWheelScale, kZoom);
    for (int n = 0; n <= 36; ++n) wheel->sprites.push_back(RL_Asset("number_" + std::to_string(n) + ".svg"));
}

// The last numbers and the total bet under the felt.
Node* BuildUnderFelt(Node* table, const Controllers& c) {
    Node* under = tv::MakeNode(table, "UnderFelt", {0, 0}, {0, 0});
    under->blocksRaycasts = false;
    Node* strip = ui::Panel(under, "Roullate_History_Manager", {100, 92}, {444, 46}, kPlate);
    strip->blocksRaycasts = false;
    auto* hm = strip->AddBehaviour<Roullate_History_Manager>();
    hm->Ball_Sprite = {RL_Asset("ball_green.svg"), RL_Asset("ball_red.svg"), RL_Asset("ball_black.svg")};
    for (int i = 0; i < 12; ++i) {
        Node* m = tv::MakeNode(strip, "Roullate_Hist_Card_" + std::to_string(i), {-192.5f + i * 35.f, 0}, {32, 32});
        m->blocksRaycasts = false;
        m->Img().enabled = false;  // nothing to show before the first numbers
        Node* no = ui::Label(m, "Txt_Hist_No", {0, 0}, {30, 24}, "", 15, ui::kWhite, true);
        no->blocksRaycasts = false;
        hm->ROULLATE_HIST_LIST.push_back(m->AddBehaviour<Roullate_Hist_Card>());
        // The newest number stands out.
        if (i == 0) m->scale = {1.15f, 1.15f};
    }

    Node* total = ui::Panel(under, "TotalBet", {421, 92}, {170, 46}, kPlate);
    total->blocksRaycasts = false;
    Node* icon = Pic(total, "_TotalVBet_Chip_Icon", {-60, 0}, {36, 36}, "chip_blank.svg");
    c.ui->_TotalVBet_Chip_Icon = icon;
    ui::Label(total, "Caption", {18, -11}, {120, 16}, Say("Txt_TotalBet_Caption", "TOTAL BET"), 13, ui::kGoldPale,
              true);
    c.ui->Txt_TotalBet = ui::Label(total, "Txt_TotalBet", {18, 9}, {120, 24}, "0", 21, ui::kWhite, true);
    return under;
}

// Three seats on each side of the table.
void BuildSeats(Node& root, const Controllers& c) {
    tablekit::SeatLook look;
    look.asset = RL_Asset;
    look.scale = 0.82f;
    look.maskBehind = Color::Rgb(0x0f3a26);
    look.labelWidth = 124;
    look.nameY = 43;
    look.nameSize = 18;
    look.chipsY = 65;
    look.chipsSize = 17;
    look.result = kPlate;
    look.emptySeat = "common/avatar_default.svg";
    tablekit::BuildSeats<Roullate_Player>(
        root, c.rm, c.pm, {{-578, -186}, {-578, -36}, {-578, 114}, {578, -186}, {578, -36}, {578, 114}}, look);
}

// The player's strip: their own panel, the chip row with the ring and tick
// on the chosen chip, and everyone else's button.
void BuildPlayerStrip(Node& root, const Controllers& c) {
    tablekit::BuildOwnPanel(root, c.rm, c.pm,
                            {.asset = RL_Asset,
                             .strip = kStrip,
                             .maskBehind = kWell,
                             .picName = "UserPic",
                             .nameLabel = "TxtUserName",
                             .chipsLabel = "TxtUserChips",
                             .result = kPlate});
    tablekit::ChipRowLook chips;
    chips.strip = {kStrip.fill, 52, 2.5f, kStrip.outlineColor};
    chips.values.assign(std::begin(kChipValues), std::end(kChipValues));
    chips.chipSprite = RL_ChipSprite;
    chips.ringArt = [](Node* ring) {
        ui::Glow(ring, "Glow", {0, 0}, {140, 124}, ui::kWarmLight.WithAlpha(0.8f));
        ui::Panel(ring, "Edge", {0, 0}, {90, 90}, {ui::Fill(ui::kClear), ui::kRound, 4, ui::kGoldPale});
    };
    chips.tick = ui::kEmerald;
    tablekit::BuildChipRow<Roullate_BetSelection>(root, c.rm, chips);
    Roullate_UI_Manager* ui = c.ui;
    tablekit::BuildOthers(root, c.rm,
                          {kStrip, Say("Txt_Players", "PLAYERS"), Say("Txt_Players_Hint", "Everyone at the table"),
                           ui::kParchment.WithAlpha(0.8f)},
                          [ui] { ui->BTN_GROUP_LIST(); });
}

// The menu button, the round id, the countdown with its status, the version
// and the leave button.
void BuildTopBar(Node& root, const Controllers& c) {
    tablekit::BuildMenuButton(root, [] {
        if (Roullate_Manu::Inst) Roullate_Manu::Inst->Open_Manu();
    });
    c.ui->TxtGameID = tablekit::BuildRoundPlate(root, Say("Txt_Round", "ROUND"), kPlate);

    Node* timerPill =
        ui::Panel(&root, "TimerPill", {0, -326}, {360, 50},
                  {ui::Fill(Color::Rgb(0x05301c, 0.94f), Color::Rgb(0x021a0f, 0.96f)), ui::kPill, 2.5f, ui::kGold});
    Node* status = ui::Label(timerPill, "Txt_Timer_Status", {-36, -1}, {240, 36}, "", 23, ui::kGoldPale, true);
    status->Txt().text = Say("Txt_Joining", "Joining the table...");
    c.timer->Txt_Timer_Status = status;
    Node* dial = ui::Panel(timerPill, "Dial", {146, 0}, {58, 58}, {ui::kGoldFill, ui::kRound, 2, ui::kBronze});
    dial->blocksRaycasts = false;
    ui::Panel(dial, "Face", {0, 0}, {48, 48}, {ui::Fill(Color::Rgb(0x0a2a18), Color::Rgb(0x021a0f)), ui::kRound})
        ->blocksRaycasts = false;
    c.timer->TXT_Timer_Counter_Pro =
        ui::Label(dial, "TXT_Timer_Counter_Pro", {0, -1}, {46, 34}, "-", 24, ui::kWhite, true);

    c.ui->TxtVersion = ui::Label(&root, "TxtVersion", {520, -324}, {80, 22}, "", ui::kTextFine, ui::kQuiet);
    Roullate_UI_Manager* ui = c.ui;
    Node* exit = tablekit::RoundButton(&root, "Exit_Game", {594, -324}, [ui] { ui->Exit_Game(); });
    ui::AddIcon(exit, "common/back.svg", {0, 0}, {58, 58});
    exit->Img().enabled = false;
}

// The 3-2-1 pop-up over the wheel, the result plate and the banners.
void BuildEffects(Node& root, const Controllers& c) {
    Node* last3 = Pic(&root, "Obj_Last3Sec", kWheelAt, {140, 140}, "last3.svg");
    c.timer->Obj_Last3Sec = last3;
    c.timer->Tmp_Last3Sec = ui::Label(last3, "Tmp_Last3Sec", {0, -2}, {110, 90}, "", 72, ui::kWhite, true);
    last3->Hide();

    // The plate rests off the right edge and shows beside the zoomed wheel.
    Node* source = tv::MakeNode(&root, "ResultNumber_Source", {860, -20}, {10, 10});
    Node* dest = tv::MakeNode(&root, "ResultNumber_Destination", {372, -20}, {10, 10});
    Node* plate = tv::MakeNode(&root, "NumberWinnerAnchor", source->position, {220, 220});
    for (Node* n : {source, dest, plate}) n->blocksRaycasts = false;
    Pic(plate, "Glow", {0, 0}, {320, 320}, "plate_glow.svg");
    Node* anchor = Pic(plate, "anchorPos", {0, 0}, {200, 200}, "number_0.svg");
    if (RouletteSpinWheel* wheel = RouletteSpinWheel::Inst) {
        wheel->anchorPos = anchor;
        wheel->NumberWinnerAnchor = plate;
        wheel->ResultNumber_Source = source;
        wheel->ResultNumber_Destination = dest;
    }

    tablekit::BuildBetBanners(root, -20, RL_Asset, c.ui->Start_Bet_Anim, c.ui->Stop_Bet_Anim);
}

}  // namespace

void BuildRouletteScene(Node& root) {
    Pic(&root, "Table_BG", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "table.svg");
    const Controllers c = BuildControllers(root);
    // What zooms onto the wheel while it spins. The felt draws over the
    // strips under it, so chips gathering at the total bet show on top.
    Node* band = tv::MakeNode(&root, "Table_Band", {0, 0}, {2 * kBandHalfWidth, tv::kDesignHeight});
    band->clipChildren = true;
    Node* table = tv::MakeNode(band, "Table", {0, 0}, {0, 0});
    c.rm->TableZoomAnim = table;
    Node* under = BuildUnderFelt(table, c);
    BuildFelt(table, c.rm);
    Node* veil = ui::Panel(table, "Zoom_Veil", {0, 0}, {4000, 3000}, {ui::Fill(kVeil), 0});
    veil->blocksRaycasts = false;
    veil->alpha = 0;
    Node* sides = tv::MakeNode(&root, "Zoom_Veil_Sides", {0, 0}, {0, 0});
    sides->blocksRaycasts = false;
    sides->alpha = 0;
    const float sideWidth = tv::kDesignWidth / 2 - kBandHalfWidth;
    for (float side : {-1.f, 1.f})
        ui::Panel(sides, "Veil", {side * (kBandHalfWidth + sideWidth / 2), 0}, {sideWidth, tv::kDesignHeight},
                  {ui::Fill(kVeil), 0})
            ->blocksRaycasts = false;
    AddZoomStates(table, veil, sides, under);
    BuildWheelArea(table);
    BuildSeats(root, c);
    BuildPlayerStrip(root, c);
    BuildTopBar(root, c);
    BuildEffects(root, c);
    // The pop-ups, above the table.
    BuildWaitPopup(root, c.ui);
    BuildOnlineUsers(root);
    BuildMenuAndRules(root, c.ui);
    BuildLeaveDialog(root);
    BuildSound(root);
}
