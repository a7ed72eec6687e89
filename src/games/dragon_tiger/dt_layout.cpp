// The Dragon Tiger table, laid out on the 1280x720 design over table.svg:
// the card spots and betting areas are where the picture draws them, six
// seats on the free sides, the player's strip below the felt, the round's
// effects over it and the pop-ups on top (dt_layout_panels.cpp).
#include "games/dragon_tiger/dt_layout.h"

#include <cmath>

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_bet_selection.h"
#include "games/dragon_tiger/dt_card_view.h"
#include "games/dragon_tiger/dt_circle_anim.h"
#include "games/dragon_tiger/dt_full_history_manager.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_layout_parts.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_pfb_coins.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_settings.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_timer.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "games/table/table_layout.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "ui/kit.h"

using namespace dt_layout;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace {

// Slow breathing of a glow's alpha while it is shown.
class DT_Glow : public tv::Behaviour {
public:
    float t = 0, speed = 3.2f, low = 0.45f, high = 1.f;
    void Update(float dt) override {
        t += dt;
        // The sine runs from -1 to 1, the bracket brings it to 0..1, and low and high stretch that
        // to the alpha range. With the defaults the alpha swings between 0.45 and 1 about once in
        // 2 seconds (2 pi / 3.2).
        node->alpha = low + (high - low) * (0.5f + 0.5f * std::sin(t * speed));
    }
};

// Flames that lick: each child flickers in height at its own pace.
class DT_Flicker : public tv::Behaviour {
public:
    float t = 0;
    void Update(float dt) override {
        t += dt;
        for (size_t i = 0; i < node->children.size(); ++i) {
            Node* c = node->children[i].get();
            // Speed and offset both grow with the child's index, so neighbours drift apart: child
            // 0 runs at 9 radians a second, child 1 at 11.3 and starts 1.7 ahead.
            float ph = t * (9.f + i * 2.3f) + i * 1.7f;
            c->scale = {0.92f + 0.08f * std::sin(ph * 0.7f), 0.85f + 0.18f * std::sin(ph)};
        }
    }
};

// ---- animator states ---------------------------------------------------------------

void AddRoarState(Node* ror) {
    // Stores the move under the state's name; it runs when the animator plays "Roar", not here.
    // The four steps take 0.3 + 0.25 + 0.25 + 0.3 = 1.1 seconds and leave the node at 1.2 of its
    // size.
    ror->Anim().states["Roar"] = [](Node& n) {
        // The old sequence is stopped before the scale is set, or on a quick replay it would go on
        // writing the scale against the new one.
        tv::Tweens().KillTarget(&n);
        n.scale = {0.6f, 0.6f};
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().Scale(&n, {1.35f, 1.35f}, 0.3f)->SetEase(tv::Ease::OutBack));
        seq->Append(tv::Tweens().Scale(&n, {1.15f, 1.15f}, 0.25f)->SetEase(tv::Ease::InOutSine));
        seq->Append(tv::Tweens().Scale(&n, {1.3f, 1.3f}, 0.25f)->SetEase(tv::Ease::InOutSine));
        seq->Append(tv::Tweens().Scale(&n, {1.2f, 1.2f}, 0.3f)->SetEase(tv::Ease::InOutSine));
        // Looked up by name when the state plays, so the child that Roar() makes must keep the
        // name "Burst"; without it the roar runs with no sparks.
        if (Node* burst = n.FindChild("Burst"))
            if (burst->particles) burst->particles->Play();
    };
}

// ---- pieces of the table ---------------------------------------------------------------

// One betting area over the table picture's own artwork.
Node* Area(Node* root, const std::string& side, Vec2 pos, Vec2 size, float pillWidth, Node*& light, Node*& total,
           Node*& chipPoint, DT_Manager* dm) {
    // side picks the node names and is also the text sent with a bet; a value other than "dragon"
    // or "tie" is named as the tiger area. light, total and chipPoint are references to the
    // controllers' own fields, so the assignments below bind them.
    std::string title = side == "dragon" ? "DragonBox" : side == "tie" ? "TieBox" : "TigerBox";
    Node* box = tv::MakeNode(root, title, pos, size);
    light = tv::MakeNode(box,
                         side == "dragon" ? "DragonBox_Light"
                         : side == "tie"  ? "TieBox_Light"
                                          : "TigerBox_Light",
                         {0, 0}, size);
    // The glow covers the area, so it must let touches through to the bet button.
    light->blocksRaycasts = false;
    Pic(light, "Glow", {0, 0}, {size.x + 60, size.y + 40}, "light.svg")->alpha = 0.5f;
    dt_art::Outline(light, "Frame", {0, 0}, {size.x + 12, size.y + 12}, 22, 8, ui::kGoldPale);
    light->AddBehaviour<DT_Glow>()->low = 0.55f;
    light->SetActive(false);
    // The lambda copies side and dm: side refers to the caller's temporary string, which is gone
    // by the time of a click.
    ui::OnClick(tv::MakeNode(box, "USER_SEND_BET_" + side, {0, 0}, size), [dm, side] { dm->USER_SEND_BET(side); });
    std::string totalName = side == "dragon" ? "Txt_Total_Dragon_PlayCoin"
                            : side == "tie"  ? "Txt_Total_Tie_PlayCoin"
                                             : "Txt_Total_Tiger_PlayCoin";
    // The label is centred 38 below the area's top edge: for a height of 258 that is -129 + 38 =
    // -91. It is 16 narrower than pillWidth, so 220 gives 204.
    total = ui::Label(box, totalName, {0, -size.y * 0.5f + 38}, {pillWidth - 16, 34}, "", 24, ui::kWhite, true);
    total->Txt().shadow = ui::kBlack.WithAlpha(0.8f);
    // A small anchor rather than a picture: DT_Manager::GatherPoint returns this node when the
    // side wins.
    chipPoint = tv::MakeNode(box,
                             side == "dragon" ? "Dragon_Coin_Local_OBJ"
                             : side == "tie"  ? "Tie_Coin_Local_OBJ"
                                              : "Tiger_Coin_Local_OBJ",
                             {0, 34}, {8, 8});
    chipPoint->blocksRaycasts = false;
    return box;
}

Node* Fire(Node* root, const std::string& name, Vec2 pos) {
    Node* f = tv::MakeNode(root, name, pos, {110, 154});
    f->blocksRaycasts = false;
    auto& p = f->Particles();
    p.emitBox = {50, 70};
    p.rate = 38;
    p.lifetime = 0.9f;
    p.speed = 70;
    p.speedJitter = 40;
    p.spread = 40;
    // y grows downward on the table, so a negative pull carries the sparks up.
    p.gravity = {0, -60};
    p.sizeStart = 15;
    p.sizeEnd = 3;
    p.colorStart = Color{1, 0.86f, 0.35f, 0.95f};
    p.colorEnd = Color{0.95f, 0.18f, 0.05f, 0};
    p.seed = name.size() * 7919u + 17u;
    // The flames get a parent of their own because DT_Flicker scales the direct children of its
    // node.
    Node* flames = tv::MakeNode(f, "Flames", {0, 0}, {110, 154});
    flames->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
        // x runs -38, 0, 38. The middle flame is larger and 8 higher; with centres at 54 and 62
        // the flames straddle the card's lower edge, 77 below its centre.
        Node* fl = Pic(flames, "Flame" + std::to_string(i), {-38.f + 38.f * i, 62.f - (i == 1 ? 8.f : 0.f)},
                       {i == 1 ? 58.f : 44.f, i == 1 ? 80.f : 60.f}, "fire.svg");
        fl->alpha = 0.9f;
    }
    flames->AddBehaviour<DT_Flicker>();
    return f;
}

Node* Roar(Node* root, const std::string& name, Vec2 pos, const std::string& emblem, Color burst) {
    Node* r = tv::MakeNode(root, name, pos, {150, 150});
    r->blocksRaycasts = false;
    Pic(r, "Halo", {0, 0}, {300, 240}, "light.svg");
    Node* b = tv::MakeNode(r, "Burst", {0, 0}, {10, 10});
    auto& p = b->Particles();
    p.loop = false;
    p.burst = 60;
    p.rate = 0;
    p.lifetime = 1.1f;
    p.speed = 230;
    p.speedJitter = 120;
    p.direction = 0;
    p.spread = 360;
    p.sizeStart = 16;
    p.sizeEnd = 2;
    p.colorStart = burst;
    p.colorEnd = Color{1, 0.85f, 0.3f, 0};
    Pic(r, "Emblem", {0, 0}, {124, 124}, emblem);
    AddRoarState(r);
    r->SetActive(false);
    return r;
}

// ---- the table's regions ---------------------------------------------------------------

// The result pill of the seats and the player's panel.
constexpr ui::PanelLook kResult{ui::kPlateShade, ui::kPill, 1.5f, ui::kGold.WithAlpha(0.8f)};
constexpr tablekit::WinRingOf kRing = [](Node* ring) -> tablekit::WinRing* {
    return ring->AddBehaviour<DT_Circle_Anim>();
};

// Plain pointers to the behaviours on the DT_GameManager node; the struct owns none of them, and
// the region builders use them to bind nodes to fields.
struct Controllers {
    DT_Manager* dm;
    DT_UI_Manager* ui;
    DT_Timer* timer;
    DT_PlayerManager* pm;
};

// The table's controllers on one node, with the sound sources and the table's
// artwork lists.
Controllers BuildControllers(Node& root) {
    Node* gm = root.Add("DT_GameManager");
    gm->size = {0, 0};
    Controllers c{gm->AddBehaviour<DT_Manager>(), gm->AddBehaviour<DT_UI_Manager>(), gm->AddBehaviour<DT_Timer>(),
                  gm->AddBehaviour<DT_PlayerManager>()};
    gamekit::SetUpSources(
        gm->AddBehaviour<DT_SoundManager>(), gm,
        {.music = "dt_music", .effects = "dt_sfx_", .count = 8, .asset = DT_Asset, .musicVolume = 0.55f});
    tablekit::SetUpChips(gm, c.dm, c.pm, DT_MakeCoin, {std::begin(dt_art::kChipValues), std::end(dt_art::kChipValues)});
    // Both must be set before BuildCards, which lays BackCard on the cards. Later
    // DT_Manager::SetCardSprite refuses a picture that is neither BackCard nor in Card_List.
    c.pm->Card_List = dt_art::AllCardIds();
    c.pm->BackCard = DT_Asset("card_back.svg");
    return c;
}

// The two cards face down on their spots, with their lights and fire.
void BuildCards(Node& root, const Controllers& c) {
    const Vec2 dragonSpot{-120, -210}, tigerSpot{120, -210};
    // Made before the cards, since later siblings are drawn over earlier ones: the lights shine
    // from behind, while the fires made at the end burn in front.
    c.ui->Dragon_LightCard = Pic(&root, "Dragon_LightCard", dragonSpot, {250, 260}, "light.svg");
    c.ui->Tiger_LightCard = Pic(&root, "Tiger_LightCard", tigerSpot, {250, 260}, "light.svg");
    for (Node* l : {c.ui->Dragon_LightCard, c.ui->Tiger_LightCard}) {
        l->AddBehaviour<DT_Glow>()->low = 0.6f;
        l->SetActive(false);
    }
    for (auto [name, spot] : {std::pair{"Left_Card", dragonSpot}, std::pair{"Right_Card", tigerSpot}}) {
        Node* shadow = ui::Panel(&root, std::string(name) + "_Shadow", spot + Vec2{4, 6}, {110, 154},
                                 {ui::kBlack.WithAlpha(0.35f), 10});
        shadow->blocksRaycasts = false;
        Node* card = tv::MakeNode(&root, name, spot, {110, 154});
        card->blocksRaycasts = false;
        // 180 is the face-down turn. DT_Manager::Reveal adds another 180 to show the front, and
        // RESET_CARD comes back to this value.
        card->rotationY = 180;
        card->AddBehaviour<DT_CardView>()->SetSprite(c.pm->BackCard);
        (std::string(name) == "Left_Card" ? c.dm->Left_Card : c.dm->Right_Card) = card;
    }
    c.ui->Dragon_FirCard = Fire(&root, "Dragon_FirCard", dragonSpot);
    c.ui->Tiger_FireCard = Fire(&root, "Tiger_FireCard", tigerSpot);
    // Comes after both fires are stored, so that the call can reach them; joining a table or
    // starting the countdown switches them on again.
    c.ui->Active_Fir_Anim(false);
}

void BuildAreas(Node& root, const Controllers& c) {
    DT_PlayerManager* pm = c.pm;
    DT_UI_Manager* ui = c.ui;
    // Area writes the light, the total and the chip anchor straight into the controllers. Side by
    // side the areas cover -450..-80, -65..65 and 80..450, which leaves 15 free between
    // neighbours.
    pm->DragonBox = Area(&root, "dragon", {-265, 31}, {370, 258}, 220, ui->DragonBox_Light,
                         ui->Txt_Total_Dragon_PlayCoin, pm->Dragon_Coin_Local_OBJ, c.dm);
    pm->TieBox = Area(&root, "tie", {0, 31}, {130, 258}, 104, ui->TieBox_Light, ui->Txt_Total_Tie_PlayCoin,
                      pm->Tie_Coin_Local_OBJ, c.dm);
    pm->TigerBox = Area(&root, "tiger", {265, 31}, {370, 258}, 220, ui->TigerBox_Light, ui->Txt_Total_Tiger_PlayCoin,
                        pm->Tiger_Coin_Local_OBJ, c.dm);
}

// The strip of the last 20 winners under the areas.
void BuildHistoryStrip(Node& root) {
    Node* strip = ui::Panel(&root, "DT_HistoryManager", {0, 179}, {690, 32},
                            {ui::kFeltWell, ui::kPill, 1.5f, ui::kGold.WithAlpha(0.4f)});
    strip->blocksRaycasts = false;
    auto* hm = strip->AddBehaviour<DT_HistoryManager>();
    hm->D_Hist_Sprite = DT_Asset("history_dragon.svg");
    hm->T_Hist_Sprite = DT_Asset("history_tiger.svg");
    hm->TIE_Hist_Sprite = DT_Asset("history_tie.svg");
    for (int i = 0; i < 20; ++i) {
        // 20 markers at a step of 34 run from -323 to 323, so the row is centred; with markers 26
        // wide, 9 stay free at each end of the 690 strip.
        Node* m = tv::MakeNode(strip, "DT_HIST_CARD_" + std::to_string(i), {-323.f + i * 34.f, 0}, {26, 26});
        m->blocksRaycasts = false;
        auto* card = m->AddBehaviour<DT_HIST_CARD>();
        card->Card_Image = m;
        card->SetSprite("");
        // The place in this list is what counts: SET_HISTO puts result i on marker i, so the first
        // result stands at the far left.
        hm->DT_HIST_LIST.push_back(card);
    }
}

// Three seats on each side of the felt.
void BuildSeats(Node& root, const Controllers& c) {
    tablekit::SeatLook look;
    look.asset = DT_Asset;
    look.winRing = kRing;
    look.maskBehind = dt_art::kSeatDisc;
    look.result = kResult;
    look.emptySeat = DT_Asset("common/avatar_default.svg");
    tablekit::BuildSeats<DT_Player>(
        root, c.dm, c.pm, {{-550, -198}, {-550, -38}, {-550, 122}, {550, -198}, {550, -38}, {550, 122}}, look);
}

// The player's strip: their own panel, the chip row with the ring and tick
// on the chosen chip, and everyone else's button.
void BuildPlayerStrip(Node& root, const Controllers& c) {
    tablekit::BuildOwnPanel(
        root, c.dm, c.pm,
        {.asset = DT_Asset, .strip = kStrip, .winRing = kRing, .maskBehind = kWell.WithAlpha(1), .result = kResult});
    tablekit::ChipRowLook chips;
    chips.strip = {kStrip.fill, ui::kPill, kStrip.outline, kStrip.outlineColor};
    // The same list that BuildControllers gives to SetUpChips, so the row offers the values the
    // table's chips were set up with.
    chips.values.assign(std::begin(dt_art::kChipValues), std::end(dt_art::kChipValues));
    chips.chipSprite = DT_ChipSprite;
    chips.ringArt = [](Node* ring) {
        Pic(ring, "Glow", {0, 0}, {150, 130}, "light.svg");
        dt_art::Ring(ring, "Edge", {0, 0}, 90, 4, ui::kGoldPale);
    };
    chips.tick = dt_art::kTieGreen;
    tablekit::BuildChipRow<DT_BetSelection>(root, c.dm, chips);
    DT_UI_Manager* ui = c.ui;
    tablekit::BuildOthers(root, c.dm, {kStrip, "PLAYERS", "Everyone at the table", ui::kLilacText},
                          [ui] { ui->BTN_GROUP_LIST(); });
}

// The menu button, the round id, the countdown, the history and leave
// buttons.
void BuildTopBar(Node& root, const Controllers& c) {
    // The menu is built later, by BuildMenuAndRules, so Inst is read at the click and not captured
    // here.
    tablekit::BuildMenuButton(root, [] {
        if (DT_Settings::Inst) DT_Settings::Inst->Open_Manu();
    });
    c.ui->TxtGameID = tablekit::BuildRoundPlate(root, "ROUND", kPlate);

    Node* timerPill =
        ui::Panel(&root, "TimerPill", {0, -328}, {340, 46}, {ui::kPlateShade, ui::kPill, 2.5f, ui::kGold});
    Node* counter = ui::Label(timerPill, "TXT_Timer_Counter", {0, -1}, {316, 36}, "", 23, ui::kGoldPale, true);
    counter->Txt().shadow = ui::kBlack.WithAlpha(0.8f);
    counter->Txt().text = "Joining the table...";
    c.timer->TXT_Timer_Counter = counter;

    // As with the menu, the history panel does not exist yet at this point; the click looks it up
    // and does nothing if it is missing.
    Node* histBtn = tablekit::RoundButton(&root, "Open_Full_History", {526, -324}, [] {
        if (DT_Full_HistoryManager::Inst) DT_Full_HistoryManager::Inst->Open_Full_History();
    });
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            // r + col puts one colour on each rising diagonal: the top row reads red, blue, green,
            // the next blue, green, red and the last green, red, blue.
            const Color dot = (r + col) % 3 == 0   ? dt_art::kDragonRed
                              : (r + col) % 3 == 1 ? dt_art::kTigerBlue
                                                   : dt_art::kTieGreen;
            Node* d =
                tv::MakeNode(histBtn, "Dot" + std::to_string(r * 3 + col), {-11.f + col * 11, -11.f + r * 11}, {9, 9});
            d->Img().shape = tv::Shape::Circle;
            d->Img().color = dot;
            d->blocksRaycasts = false;
        }
    DT_UI_Manager* ui = c.ui;
    ui::OnClick(ui::Picture(&root, "Exit_Game", {594, -324}, {58, 58}, "common/back.svg"), [ui] { ui->Exit_Game(); });
}

// The roars and the start and stop banners.
void BuildEffects(Node& root, DT_UI_Manager* ui) {
    // The roars stand outside the cards, at 255 against 120 from the middle and at the same
    // height.
    ui->Dragon_ROR = Roar(&root, "Dragon_ROR", {-255, -210}, "dragon.svg", Color{1, 0.25f, 0.15f, 1});
    ui->Tiger_ROR = Roar(&root, "Tiger_ROR", {255, -210}, "tiger.svg", Color{1, 0.6f, 0.15f, 1});
    tablekit::BuildBetBanners(root, -10, DT_Asset, ui->Start_Bet_Anim, ui->Stop_Bet_Anim);
}

// The screen over the table while a new round is set up.
void BuildVsScreen(Node& root) {
    Node* vs = tv::MakeNode(&root, "VS_SCREEN", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    ui::ApplyLook(vs, {ui::Fill(ui::kDim.WithAlpha(0.55f), ui::kDim.WithAlpha(0.85f)), 0});
    vs->blocksRaycasts = false;
    Pic(vs, "Dragon", {-310, -10}, {270, 270}, "dragon.svg");
    Pic(vs, "Tiger", {310, -10}, {270, 270}, "tiger.svg");
    Pic(vs, "VS", {0, -10}, {320, 220}, "vs.svg");
    ui::Label(vs, "Caption", {0, 170}, {600, 50}, "NEW ROUND", 38, ui::kGold, true)->Txt().shadow =
        ui::kBlack.WithAlpha(0.9f);
    ui::Label(vs, "Hint", {0, 212}, {600, 30}, "Cards are being shuffled", 20, ui::kParchment, false);
    vs->Hide();
}

}  // namespace

void BuildDragonTigerScene(Node& root) {
    Pic(&root, "Table", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "table.svg");
    // The order below is also the drawing order, and partly a need: the controllers come first
    // because the other regions write into their fields, and the card back must be set before
    // BuildCards.
    const Controllers c = BuildControllers(root);
    BuildCards(root, c);
    BuildAreas(root, c);
    BuildHistoryStrip(root);
    BuildSeats(root, c);
    BuildPlayerStrip(root, c);
    BuildTopBar(root, c);
    BuildEffects(root, c.ui);
    // Last of the table's own regions, so it covers the seats, the strips and the banners but
    // stays under the pop-ups.
    BuildVsScreen(root);
    // The pop-ups, above the table.
    BuildOnlineUsers(root);
    BuildFullHistory(root);
    BuildMenuAndRules(root, c.ui);
    BuildLeaveDialog(root);
}
