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

// ---- animator states ---------------------------------------------------------------

void AddBannerState(Node* banner) {
    banner->Anim().states["StartBet_Anim"] = [](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.scale = {0, 0};
        n.alpha = 1;
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().Scale(&n, {1, 1}, 0.35f)->SetEase(tv::Ease::OutBack));
        seq->AppendInterval(1.1f);
        seq->Append(tv::Tweens().Scale(&n, {0, 0}, 0.25f)->SetEase(tv::Ease::InBack));
    };
}

// The result floats up from the picture and fades away.
void AddResultState(Node* label) {
    const Vec2 base = label->position;
    label->alpha = 0;
    label->Anim().states["WinPlusMinus_Anim"] = [base](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.position = base + Vec2{0, 18};
        n.alpha = 0;
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().FadeGroup(&n, 1, 0.2f));
        seq->Join(tv::Tweens().Move(&n, base, 0.45f)->SetEase(tv::Ease::OutBack));
        seq->AppendInterval(1.6f);
        seq->Append(tv::Tweens().FadeGroup(&n, 0, 0.4f));
    };
}

// The table zooms onto the wheel while it spins, and back for the result; a
// veil over the felt (under the wheel) darkens it meanwhile. The plates under
// the felt are drawn shapes, drawn afresh at every scale: they fade out of
// the zoom, where they would be off the screen anyway.
void AddZoomStates(Node* table, Node* veil, Node* underFelt) {
    const Vec2 zoomedAt = kWheelZoomedAt - kWheelAt * kZoom;
    tv::Ref<Node> shade = veil, under = underFelt;
    auto fade = [](const tv::Ref<Node>& ref, float to, float seconds) {
        if (Node* v = ref.get()) {
            tv::Tweens().KillTarget(v);
            tv::Tweens().FadeGroup(v, to, seconds);
        }
    };
    table->Anim().states["Table_Anim_Start"] = [zoomedAt, shade, under, fade](Node& n) {
        tv::Tweens().KillTarget(&n);
        tv::Tweens().Move(&n, zoomedAt, 0.8f)->SetEase(tv::Ease::InOutSine);
        tv::Tweens().Scale(&n, {kZoom, kZoom}, 0.8f)->SetEase(tv::Ease::InOutSine);
        fade(shade, 1, 0.8f);
        fade(under, 0, 0.2f);
    };
    table->Anim().states["Table_Anim_Stop"] = [shade, under, fade](Node& n) {
        tv::Tweens().KillTarget(&n);
        tv::Tweens().Move(&n, {0, 0}, 0.6f)->SetEase(tv::Ease::InOutSine);
        tv::Tweens().Scale(&n, {1, 1}, 0.6f)->SetEase(tv::Ease::InOutSine);
        fade(shade, 0, 0.6f);
        if (Node* u = under.get()) {
            tv::Tweens().KillTarget(u);
            tv::Tweens().FadeGroup(u, 1, 0.3f)->SetDelay(0.5f);
        }
    };
}

// ---- pieces of the table ---------------------------------------------------------------

// The result after a payout: a dark pill that pops up with the amount.
Node* ResultLabel(Node* parent, Vec2 pos, Node*& anim) {
    anim = ui::Panel(parent, "Win_Plus_Minus_Anim", pos, {124, 36}, kPlate);
    anim->blocksRaycasts = false;
    Node* t = ui::Label(anim, "TxtPlusMinus", {0, -1}, {116, 32}, "", 24, Color{0, 1, 0, 1}, true);
    t->Txt().shadow = Color{0, 0, 0, 0.85f};
    AddResultState(anim);
    return t;
}

Roullate_Player* Seat(Node* root, int index, Vec2 pos) {
    Node* s = tv::MakeNode(root, "Player_" + std::to_string(index), pos, {140, 170});
    s->scale = {0.82f, 0.82f};
    auto* p = s->AddBehaviour<Roullate_Player>();
    Pic(s, "Seat_BG", {0, 0}, {140, 170}, "seat.svg");
    Node* pic = Pic(s, "User_PIC", {0, -27}, {96, 96}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    p->User_PIC = pic->AddBehaviour<IMGLoader>();
    p->Chaal_Anim = pic;
    AddChaalState(pic);
    PictureMask(pic, {0, 0}, 96, Color::Rgb(0x0f3a26));
    p->Vip_Ring = Pic(s, "Vip_Ring", {0, -27}, {146, 146}, "vip/ring_0.svg");
    p->Txt_UserName = ui::Label(s, "Txt_UserName", {0, 128 - 85}, {124, 22}, "", 18, ui::kCream, true);
    p->TxtChips = ui::Label(s, "TxtChips", {0, 150 - 85}, {124, 20}, "", 17, ui::kGold, true);
    p->TxtPlusMinus = ResultLabel(s, {0, -30}, p->Win_Plus_Minus_Anim);
    p->EmptySeat_Sprite = "common/avatar_default.svg";
    return p;
}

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
    c.rm->Coin_Audio_Source = &gm->Add("Coin_Audio_Source")->Audio();
    c.rm->PFB_COINS = RL_MakeCoin;
    for (int v : kChipValues) c.pm->Chips_Sprite_List.push_back(std::to_string(v));
    c.pm->EmptySeat_Sprite = "common/avatar_default.svg";
    return c;
}

// The music and effects. Built after the menu: the menu's start writes the
// switches a first visit has not stored yet, and the music starts with the
// sound manager only when "music" is 1.
void BuildSound(Node& root) {
    Node* sm = root.Add("Roullate_SoundManager");
    sm->size = {0, 0};
    auto* sound = sm->AddBehaviour<Roullate_SoundManager>();
    sound->BG = {RL_Asset("rl_music")};
    for (int i = 0; i < rl_sfx::kCount; ++i) sound->SFX.push_back(RL_Asset("rl_sfx_" + std::to_string(i)));
    sound->BGAudio = &sm->Add("BGAudio")->Audio();
    sound->BGAudio->loop = true;
    sound->BGAudio->volume = 0.5f;
    sound->SFXAudio = &sm->Add("SFXAudio")->Audio();
    sound->SFX_OHERS = &sm->Add("SFX_OHERS")->Audio();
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
    const Vec2 seatPos[6] = {{-578, -186}, {-578, -36}, {-578, 114}, {578, -186}, {578, -36}, {578, 114}};
    for (int i = 0; i < 6; ++i) {
        Roullate_Player* p = Seat(&root, i, seatPos[i]);
        c.pm->Player_Bot_List.push_back(p);
        c.rm->Total_Player_OBJ_List.push_back(p);
    }
}

// The player's own panel, bottom left: picture, name, balance, result.
void BuildOwnPanel(Node& root, const Controllers& c) {
    Roullate_PlayerManager* pm = c.pm;
    Node* mine = ui::Panel(&root, "MyUser", {-462, 290}, {320, 112}, kStrip);
    Node* myPic = Pic(mine, "UserPic", {-104, 0}, {78, 78}, "common/avatar_default.svg");
    myPic->Img().preserveAspect = true;
    pm->User_Pic = myPic->AddBehaviour<IMGLoader>();
    PictureMask(myPic, {0, 0}, 78, kWell);
    pm->User_Vip_Ring = Pic(mine, "User_Vip_Ring", {-104, 0}, {118, 118}, "vip/ring_0.svg");
    AddChaalState(myPic);
    c.rm->MyUser_Chal_Pos = myPic;
    c.rm->My_User_ChalAnim = myPic;
    pm->TxtUserName() =
        ui::Label(mine, "TxtUserName", {50, -20}, {194, 30}, "", 22, ui::kWhite, true, tv::HAlign::Left);
    Pic(mine, "Coin", {-38, 20}, {28, 28}, "common/coin.svg");
    pm->TxtUserChips() =
        ui::Label(mine, "TxtUserChips", {62, 20}, {170, 30}, "", 23, ui::kGold, true, tv::HAlign::Left);
    pm->TxtPlusMinus = ResultLabel(mine, {-104, -4}, pm->Win_Plus_Minus_Anim);
}

// The chip row, bottom centre, with the ring and tick on the chosen chip.
void BuildChipRow(Node& root, Roullate_Manager* rm) {
    Node* chips = ui::Panel(&root, "Chips", {0, 292}, {560, 104}, {kStrip.fill, 52, 2.5f, kStrip.outlineColor});
    rm->Selected_Bet_Ring = tv::MakeNode(chips, "Selected_Bet_Ring", {0, 0}, {96, 96});
    rm->Selected_Bet_Ring->blocksRaycasts = false;
    ui::Glow(rm->Selected_Bet_Ring, "Glow", {0, 0}, {140, 124}, ui::kWarmLight.WithAlpha(0.8f));
    ui::Panel(rm->Selected_Bet_Ring, "Edge", {0, 0}, {90, 90}, {ui::Fill(ui::kClear), ui::kRound, 4, ui::kGoldPale});
    for (size_t i = 0; i < std::size(kChipValues); ++i) {
        const int v = kChipValues[i];
        Node* c = Pic(chips, "Coin_" + std::to_string(v), {-220.f + 88.f * i, 0}, {78, 78}, "");
        c->Img().sprite = RL_ChipSprite(std::to_string(v));
        c->blocksRaycasts = true;
        c->AddBehaviour<Roullate_BetSelection>()->MyValue = v;
    }
    rm->Selected_Bet_Tick = tv::MakeNode(chips, "Selected_Bet_Tick", {0, 0}, {10, 10});
    rm->Selected_Bet_Tick->blocksRaycasts = false;
    Node* tick =
        ui::Panel(rm->Selected_Bet_Tick, "Badge", {28, -28}, {26, 26}, {ui::kEmerald, ui::kRound, 2, ui::kWhite});
    tick->blocksRaycasts = false;
    Node* a = ui::Panel(tick, "Short", {-4, 2}, {4, 9}, {ui::Fill(ui::kWhite), 0});
    a->rotation = 45;
    Node* b = ui::Panel(tick, "Long", {2, -1}, {4, 15}, {ui::Fill(ui::kWhite), 0});
    b->rotation = -40;
}

// Everyone else at the table, bottom right: where their chips start and their
// winnings go, and the button of the online users list.
void BuildOthers(Node& root, const Controllers& c) {
    Roullate_UI_Manager* ui = c.ui;
    Node* others =
        ui::OnClick(ui::Panel(&root, "BTN_GROUP_LIST", {462, 290}, {320, 112}, kStrip), [ui] { ui->BTN_GROUP_LIST(); });
    Node* crowd = tv::MakeNode(others, "Real_User_Chal_Pos", {-104, 2}, {90, 80});
    crowd->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 26.f, s = i == 1 ? 1.f : 0.82f, y = i == 1 ? 0.f : 6.f;
        const Color col = i == 1 ? ui::kGold : ui::kGoldDeep;
        ui::Panel(crowd, "Head" + std::to_string(i), {x, y - 16 * s}, {28 * s, 28 * s}, {ui::Fill(col), ui::kRound})
            ->blocksRaycasts = false;
        ui::Panel(crowd, "Body" + std::to_string(i), {x, y + 18 * s}, {44 * s, 32 * s}, {ui::Fill(col), 14 * s})
            ->blocksRaycasts = false;
    }
    crowd->SetAsLastSibling();
    c.rm->Real_User_Chal_Pos = crowd;
    c.rm->Chaal_Anim = crowd;
    AddChaalState(crowd);
    ui::Label(others, "Title", {46, -18}, {190, 30}, Say("Txt_Players", "PLAYERS"), 23, ui::kWhite, true,
              tv::HAlign::Left);
    ui::Label(others, "Hint", {46, 16}, {190, 26}, Say("Txt_Players_Hint", "Everyone at the table"), 17,
              ui::kParchment.WithAlpha(0.8f), false, tv::HAlign::Left);
}

// The menu button, the round id, the countdown with its status, the version
// and the leave button.
void BuildTopBar(Node& root, const Controllers& c) {
    Node* menuBtn = RoundButton(&root, "Open_Manu", {-594, -324}, [] {
        if (Roullate_Manu::Inst) Roullate_Manu::Inst->Open_Manu();
    });
    for (int i = 0; i < 3; ++i)
        ui::Panel(menuBtn, "Bar" + std::to_string(i), {0, -10.f + 10 * i}, {28, 5}, {ui::Fill(ui::kGold), 2.5f})
            ->blocksRaycasts = false;
    Node* round = ui::Panel(&root, "RoundInfo", {-382, -324}, {330, 44}, kPlate);
    ui::Label(round, "Caption", {-124, 0}, {64, 24}, Say("Txt_Round", "ROUND"), 15, ui::kGold, true);
    c.ui->TxtGameID = ui::Label(round, "TxtGameID", {34, 0}, {244, 30}, "", 17, ui::kWhite, true, tv::HAlign::Left);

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
    Node* exit = RoundButton(&root, "Exit_Game", {594, -324}, [ui] { ui->Exit_Game(); });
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

    c.ui->Start_Bet_Anim = Pic(&root, "Start_Bet_Anim", {0, -20}, {720, 150}, "start_bet.svg");
    c.ui->Stop_Bet_Anim = Pic(&root, "Stop_Bet_Anim", {0, -20}, {720, 150}, "stop_bet.svg");
    for (Node* b : {c.ui->Start_Bet_Anim, c.ui->Stop_Bet_Anim}) {
        AddBannerState(b);
        b->scale = {0, 0};
    }
}

}  // namespace

void BuildRouletteScene(Node& root) {
    Pic(&root, "Table_BG", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "table.svg");
    const Controllers c = BuildControllers(root);
    // What zooms onto the wheel while it spins. The felt draws over the
    // strips under it, so chips gathering at the total bet show on top.
    Node* table = tv::MakeNode(&root, "Table", {0, 0}, {0, 0});
    c.rm->TableZoomAnim = table;
    Node* under = BuildUnderFelt(table, c);
    BuildFelt(table, c.rm);
    Node* veil = ui::Panel(table, "Zoom_Veil", {0, 0}, {4000, 3000}, {ui::Fill(Color{0, 0.02f, 0.01f, 0.62f}), 0});
    veil->blocksRaycasts = false;
    veil->alpha = 0;
    AddZoomStates(table, veil, under);
    BuildWheelArea(table);
    BuildSeats(root, c);
    BuildOwnPanel(root, c);
    BuildChipRow(root, c.rm);
    BuildOthers(root, c);
    BuildTopBar(root, c);
    BuildEffects(root, c);
    // The pop-ups, above the table.
    BuildWaitPopup(root, c.ui);
    BuildOnlineUsers(root);
    BuildMenuAndRules(root, c.ui);
    BuildLeaveDialog(root);
    BuildSound(root);
}
