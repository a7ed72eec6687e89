// The Dragon Tiger table, laid out on the 1280x720 design over table.svg:
// the card spots and betting areas are where the picture draws them, six
// seats on the free sides, the player's strip below the felt.
#include "games/dragon_tiger/dt_layout.h"

#include <cmath>

#include "games/common/scroll_list.h"
#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_bet_selection.h"
#include "games/dragon_tiger/dt_card_view.h"
#include "games/dragon_tiger/dt_circle_anim.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_exit_popup.h"
#include "games/dragon_tiger/dt_full_history_manager.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_online_user_manager.h"
#include "games/dragon_tiger/dt_pfb_coins.h"
#include "games/dragon_tiger/dt_pfb_hist_fight.h"
#include "games/dragon_tiger/dt_pfb_online_user.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_settings.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_timer.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"

using dt_art::Label;
using dt_art::Panel;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace {

constexpr Color kInk = Color::Rgb(0x2b1600);
constexpr Color kPanelFill = Color::Rgb(0x160f24, 0.92f);
constexpr Color kGold = dt_art::kGold;

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->Img().sprite = DT_Asset(asset);
    n->blocksRaycasts = false;
    return n;
}

Node* Button(Node* parent, const std::string& name, Vec2 pos, Vec2 size, std::function<void()> onClick) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->Btn().onClick = std::move(onClick);
    return n;
}

// A round dark button with a gold rim for the table's corners.
Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    Node* b = Button(parent, name, pos, {58, 58}, std::move(onClick));
    b->Img().shape = tv::Shape::Circle;
    b->Img().gradient = true;
    b->Img().color = Color::Rgb(0x3a2a55);
    b->Img().color2 = Color::Rgb(0x140c22);
    b->Img().outlineWidth = 3;
    b->Img().outlineColor = kGold;
    return b;
}

Node* GoldButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                 const std::string& sprite, std::function<void()> onClick) {
    Node* b = Button(parent, name, pos, size, std::move(onClick));
    b->Img().sprite = sprite;
    Label(b, "Label", {0, -2}, {size.x - 20, size.y - 14}, text, size.y * 0.42f,
          sprite == "common/button_gold.svg" ? kInk : tv::kWhite, true)
        ->Txt()
        .shadow = Color{0, 0, 0, sprite == "common/button_gold.svg" ? 0.f : 0.5f};
    return b;
}

// Slow breathing of a glow's alpha while it is shown.
class DT_Glow : public tv::Behaviour {
public:
    float t = 0, speed = 3.2f, low = 0.45f, high = 1.f;
    void Update(float dt) override {
        t += dt;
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
            float ph = t * (9.f + i * 2.3f) + i * 1.7f;
            c->scale = {0.92f + 0.08f * std::sin(ph * 0.7f), 0.85f + 0.18f * std::sin(ph)};
        }
    }
};

// The full-screen shade behind a pop-up, which also keeps taps off the table.
Node* Popup(Node* root, const std::string& name, Vec2 boxSize, const std::string& title) {
    Node* shade = tv::MakeNode(root, name, {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    shade->Img().shape = tv::Shape::Rect;
    shade->Img().color = Color{0, 0, 0, 0.62f};
    shade->Img().raycastTarget = true;
    shade->Hide();
    Node* box = Panel(shade, "Box", {0, 0}, boxSize, Color::Rgb(0x2a1a40), 22, kGold, 4);
    box->Img().gradient = true;
    box->Img().color2 = Color::Rgb(0x120a1d);
    Node* head = Panel(box, "Header", {0, -boxSize.y * 0.5f + 34}, {boxSize.x - 40, 48}, Color::Rgb(0x5a1020), 14,
                       kGold.WithAlpha(0.7f), 2);
    head->Img().gradient = true;
    head->Img().color2 = Color::Rgb(0x2e0710);
    Label(head, "Title", {0, -1}, {boxSize.x - 140, 40}, title, 26, kGold, true)->Txt().shadow = Color{0, 0, 0, 0.7f};
    return shade;
}

Node* BoxOf(Node* popup) { return popup->FindChild("Box"); }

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

// A bettor's picture bounces as the chip leaves it.
void AddChaalState(Node* n) {
    n->Anim().states["LeftPlayerChaalAnim"] = [](Node& a) {
        tv::Tweens().KillTarget(&a);
        a.scale = {1, 1};
        auto seq = tv::Tweens().Sequence(&a);
        seq->Append(tv::Tweens().Scale(&a, {1.16f, 1.16f}, 0.12f)->SetEase(tv::Ease::OutQuad));
        seq->Append(tv::Tweens().Scale(&a, {1, 1}, 0.22f)->SetEase(tv::Ease::OutBack));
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

void AddRoarState(Node* ror) {
    ror->Anim().states["Roar"] = [](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.scale = {0.6f, 0.6f};
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().Scale(&n, {1.35f, 1.35f}, 0.3f)->SetEase(tv::Ease::OutBack));
        seq->Append(tv::Tweens().Scale(&n, {1.15f, 1.15f}, 0.25f)->SetEase(tv::Ease::InOutSine));
        seq->Append(tv::Tweens().Scale(&n, {1.3f, 1.3f}, 0.25f)->SetEase(tv::Ease::InOutSine));
        seq->Append(tv::Tweens().Scale(&n, {1.2f, 1.2f}, 0.3f)->SetEase(tv::Ease::InOutSine));
        if (Node* burst = n.FindChild("Burst"))
            if (burst->particles) burst->particles->Play();
    };
}

// ---- pieces of the table ---------------------------------------------------------------

Node* WinRing(Node* parent, Vec2 pos, float d) {
    Node* ring = tv::MakeNode(parent, "WinCircleANim", pos, {d, d});
    ring->blocksRaycasts = false;
    // The image is only the ring's on/off switch; the ring itself is a line.
    ring->Img().shape = tv::Shape::Circle;
    ring->Img().color = tv::kClear;
    ring->Line().width = 5;
    ring->Line().color = Color::Rgb(0xffd65a);
    for (int i = 0; i <= 48; ++i) {
        float a = i * 6.2831853f / 48;
        ring->Line().points.push_back({std::cos(a) * (d * 0.5f - 2.5f), std::sin(a) * (d * 0.5f - 2.5f)});
    }
    for (int i = 0; i < 10; ++i) {
        float a = i * 6.2831853f / 10;
        Node* spark = tv::MakeNode(ring, "Spark" + std::to_string(i), {std::cos(a) * d * 0.5f, std::sin(a) * d * 0.5f},
                                   {i % 2 ? 8.f : 13.f, i % 2 ? 8.f : 13.f});
        spark->Img().shape = tv::Shape::Circle;
        spark->Img().color = i % 2 ? Color::Rgb(0xfff4c2) : Color::Rgb(0xffb020);
        spark->blocksRaycasts = false;
    }
    ring->Img().enabled = false;
    ring->scale = {0, 0};
    return ring;
}

// Server pictures are square; a ring in the colour behind them covers the
// corners so the picture reads as round under its VIP ring.
void PictureMask(Node* parent, Vec2 pos, float side, Color behind) {
    const float inner = side * 0.49f, outer = side * 0.72f;
    dt_art::Ring(parent, "Pic_Mask", pos, 2 * outer, outer - inner, behind);
}

// The result after a payout: a dark pill that pops up with the amount.
Node* ResultLabel(Node* parent, Vec2 pos, Node*& anim) {
    anim = Panel(parent, "Win_Plus_Minus_Anim", pos, {124, 36}, Color{0.05f, 0.02f, 0.1f, 0.85f}, 18,
                 kGold.WithAlpha(0.8f), 1.5f);
    anim->blocksRaycasts = false;
    Node* t = Label(anim, "TxtPlusMinus", {0, -1}, {116, 32}, "", 24, Color{0, 1, 0, 1}, true);
    t->Txt().shadow = Color{0, 0, 0, 0.85f};
    AddResultState(anim);
    return t;
}

DT_Player* Seat(Node* root, int index, Vec2 pos) {
    Node* s = tv::MakeNode(root, "Player_" + std::to_string(index), pos, {140, 170});
    s->scale = {0.9f, 0.9f};
    auto* p = s->AddBehaviour<DT_Player>();
    Pic(s, "Seat_BG", {0, 0}, {140, 170}, "seat.svg");
    p->WinCircleANim = WinRing(s, {0, -27}, 124)->AddBehaviour<DT_Circle_Anim>();
    Node* pic = Pic(s, "User_PIC", {0, -27}, {96, 96}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    p->User_PIC = pic->AddBehaviour<IMGLoader>();
    p->Chaal_Anim = pic;
    AddChaalState(pic);
    PictureMask(pic, {0, 0}, 96, Color::Rgb(0x241436));
    p->Vip_Ring = Pic(s, "Vip_Ring", {0, -27}, {146, 146}, "vip/ring_0.svg");
    p->Txt_UserName = Label(s, "Txt_UserName", {0, 45}, {120, 22}, "", 17, Color::Rgb(0xf4ead2), true);
    p->TxtChips = Label(s, "TxtChips", {0, 66}, {120, 20}, "", 16, kGold, true);
    p->TxtPlusMinus = ResultLabel(s, {0, -30}, p->Win_Plus_Minus_Anim);
    p->EmptySeat_Sprite = DT_Asset("common/avatar_default.svg");
    return p;
}

// One betting area over the table picture's own artwork.
Node* Area(Node* root, const std::string& side, Vec2 pos, Vec2 size, float pillWidth, Node*& light, Node*& total,
           Node*& chipPoint, DT_Manager* dm) {
    std::string title = side == "dragon" ? "DragonBox" : side == "tie" ? "TieBox" : "TigerBox";
    Node* box = tv::MakeNode(root, title, pos, size);
    light = tv::MakeNode(box,
                         side == "dragon" ? "DragonBox_Light"
                         : side == "tie"  ? "TieBox_Light"
                                          : "TigerBox_Light",
                         {0, 0}, size);
    light->blocksRaycasts = false;
    Pic(light, "Glow", {0, 0}, {size.x + 60, size.y + 40}, "light.svg")->alpha = 0.5f;
    dt_art::Outline(light, "Frame", {0, 0}, {size.x + 12, size.y + 12}, 22, 8, Color::Rgb(0xfff3b0));
    light->AddBehaviour<DT_Glow>()->low = 0.55f;
    light->SetActive(false);
    Button(box, "USER_SEND_BET_" + side, {0, 0}, size, [dm, side] { dm->USER_SEND_BET(side); });
    std::string totalName = side == "dragon" ? "Txt_Total_Dragon_PlayCoin"
                            : side == "tie"  ? "Txt_Total_Tie_PlayCoin"
                                             : "Txt_Total_Tiger_PlayCoin";
    total = Label(box, totalName, {0, -size.y * 0.5f + 38}, {pillWidth - 16, 34}, "", 24, tv::kWhite, true);
    total->Txt().shadow = Color{0, 0, 0, 0.8f};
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
    p.gravity = {0, -60};
    p.sizeStart = 15;
    p.sizeEnd = 3;
    p.colorStart = Color{1, 0.86f, 0.35f, 0.95f};
    p.colorEnd = Color{0.95f, 0.18f, 0.05f, 0};
    p.seed = name.size() * 7919u + 17u;
    Node* flames = tv::MakeNode(f, "Flames", {0, 0}, {110, 154});
    flames->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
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

}  // namespace

void BuildDragonTigerScene(Node& root) {
    Pic(&root, "Table", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "table.svg");

    // ---- controllers --------------------------------------------------------------------
    Node* gm = root.Add("DT_GameManager");
    gm->size = {0, 0};
    auto* dm = gm->AddBehaviour<DT_Manager>();
    auto* ui = gm->AddBehaviour<DT_UI_Manager>();
    auto* timer = gm->AddBehaviour<DT_Timer>();
    auto* pm = gm->AddBehaviour<DT_PlayerManager>();
    auto* sound = gm->AddBehaviour<DT_SoundManager>();
    sound->BG = {DT_Asset("dt_music")};
    for (int i = 0; i <= 7; ++i) sound->SFX.push_back(DT_Asset("dt_sfx_" + std::to_string(i)));
    sound->BGAudio = &gm->Add("BGAudio")->Audio();
    sound->BGAudio->loop = true;
    sound->BGAudio->volume = 0.55f;
    sound->SFXAudio = &gm->Add("SFXAudio")->Audio();
    sound->SFX_OHERS = &gm->Add("SFX_OHERS")->Audio();
    dm->Coin_Audio_Source = &gm->Add("Coin_Audio_Source")->Audio();
    dm->PFB_COINS = DT_MakeCoin;

    pm->Card_List = dt_art::AllCardIds();
    pm->BackCard = DT_Asset("card_back.svg");
    for (int v : dt_art::kChipValues) pm->Chips_Sprite_List.push_back(std::to_string(v));
    pm->EmptySeat_Sprite = DT_Asset("common/avatar_default.svg");

    // ---- cards ------------------------------------------------------------------------------
    const Vec2 dragonSpot{-120, -210}, tigerSpot{120, -210};
    ui->Dragon_LightCard = Pic(&root, "Dragon_LightCard", dragonSpot, {250, 260}, "light.svg");
    ui->Tiger_LightCard = Pic(&root, "Tiger_LightCard", tigerSpot, {250, 260}, "light.svg");
    for (Node* l : {ui->Dragon_LightCard, ui->Tiger_LightCard}) {
        l->AddBehaviour<DT_Glow>()->low = 0.6f;
        l->SetActive(false);
    }
    for (auto [name, spot] : {std::pair{"Left_Card", dragonSpot}, std::pair{"Right_Card", tigerSpot}}) {
        Node* shadow =
            Panel(&root, std::string(name) + "_Shadow", spot + Vec2{4, 6}, {110, 154}, Color{0, 0, 0, 0.35f}, 10);
        shadow->blocksRaycasts = false;
        Node* card = tv::MakeNode(&root, name, spot, {110, 154});
        card->blocksRaycasts = false;
        card->rotationY = 180;
        card->AddBehaviour<DT_CardView>()->SetSprite(pm->BackCard);
        (std::string(name) == "Left_Card" ? dm->Left_Card : dm->Right_Card) = card;
    }
    ui->Dragon_FirCard = Fire(&root, "Dragon_FirCard", dragonSpot);
    ui->Tiger_FireCard = Fire(&root, "Tiger_FireCard", tigerSpot);
    ui->Active_Fir_Anim(false);

    // ---- betting areas ----------------------------------------------------------------------
    pm->DragonBox = Area(&root, "dragon", {-265, 31}, {370, 258}, 220, ui->DragonBox_Light,
                         ui->Txt_Total_Dragon_PlayCoin, pm->Dragon_Coin_Local_OBJ, dm);
    pm->TieBox = Area(&root, "tie", {0, 31}, {130, 258}, 104, ui->TieBox_Light, ui->Txt_Total_Tie_PlayCoin,
                      pm->Tie_Coin_Local_OBJ, dm);
    pm->TigerBox = Area(&root, "tiger", {265, 31}, {370, 258}, 220, ui->TigerBox_Light, ui->Txt_Total_Tiger_PlayCoin,
                        pm->Tiger_Coin_Local_OBJ, dm);

    // ---- history strip ----------------------------------------------------------------------
    Node* strip = Panel(&root, "DT_HistoryManager", {0, 179}, {690, 32}, Color::Rgb(0x08170f, 0.82f), 16,
                        kGold.WithAlpha(0.4f), 1.5f);
    strip->blocksRaycasts = false;
    auto* hm = strip->AddBehaviour<DT_HistoryManager>();
    hm->D_Hist_Sprite = DT_Asset("history_dragon.svg");
    hm->T_Hist_Sprite = DT_Asset("history_tiger.svg");
    hm->TIE_Hist_Sprite = DT_Asset("history_tie.svg");
    for (int i = 0; i < 20; ++i) {
        Node* m = tv::MakeNode(strip, "DT_HIST_CARD_" + std::to_string(i), {-323.f + i * 34.f, 0}, {26, 26});
        m->blocksRaycasts = false;
        auto* card = m->AddBehaviour<DT_HIST_CARD>();
        card->Card_Image = m;
        card->SetSprite("");
        hm->DT_HIST_LIST.push_back(card);
    }

    // ---- seats ---------------------------------------------------------------------------------
    const Vec2 seatPos[6] = {{-550, -198}, {-550, -38}, {-550, 122}, {550, -198}, {550, -38}, {550, 122}};
    for (int i = 0; i < 6; ++i) {
        DT_Player* p = Seat(&root, i, seatPos[i]);
        pm->Player_Bot_List.push_back(p);
        dm->Total_Player_OBJ_List.push_back(p);
    }

    // ---- the player's strip ----------------------------------------------------------------------
    Node* mine = Panel(&root, "MyUser", {-462, 290}, {320, 112}, kPanelFill, 20, kGold.WithAlpha(0.75f), 2.5f);
    pm->WinCircleANim = WinRing(mine, {-104, 0}, 100)->AddBehaviour<DT_Circle_Anim>();
    Node* myPic = Pic(mine, "User_Pic", {-104, 0}, {78, 78}, "common/avatar_default.svg");
    myPic->Img().preserveAspect = true;
    pm->User_Pic = myPic->AddBehaviour<IMGLoader>();
    PictureMask(myPic, {0, 0}, 78, Color::Rgb(0x160f24));
    pm->User_Vip_Ring = Pic(mine, "User_Vip_Ring", {-104, 0}, {118, 118}, "vip/ring_0.svg");
    AddChaalState(myPic);
    dm->MyUser_Chal_Pos = myPic;
    dm->My_User_ChalAnim = myPic;
    pm->Txt_MyUserName = Label(mine, "Txt_MyUserName", {50, -20}, {194, 30}, "", 22, tv::kWhite, true);
    pm->Txt_MyUserName->Txt().align = tv::HAlign::Left;
    Pic(mine, "Coin", {-38, 20}, {28, 28}, "common/coin.svg");
    pm->Txt_MyUser_Chips = Label(mine, "Txt_MyUser_Chips", {62, 20}, {170, 30}, "", 23, kGold, true);
    pm->Txt_MyUser_Chips->Txt().align = tv::HAlign::Left;
    pm->TxtPlusMinus = ResultLabel(mine, {-104, -4}, pm->Win_Plus_Minus_Anim);

    Node* chips = Panel(&root, "Chips", {0, 292}, {560, 104}, kPanelFill, 52, kGold.WithAlpha(0.75f), 2.5f);
    dm->Selected_Bet_Ring = tv::MakeNode(chips, "Selected_Bet_Ring", {0, 0}, {96, 96});
    dm->Selected_Bet_Ring->blocksRaycasts = false;
    Pic(dm->Selected_Bet_Ring, "Glow", {0, 0}, {150, 130}, "light.svg");
    dt_art::Ring(dm->Selected_Bet_Ring, "Edge", {0, 0}, 90, 4, Color::Rgb(0xffe27a));
    for (size_t i = 0; i < std::size(dt_art::kChipValues); ++i) {
        const int v = dt_art::kChipValues[i];
        Node* c = Pic(chips, "Coin_" + std::to_string(v), {-220.f + 88.f * i, 0}, {78, 78}, "");
        c->Img().sprite = DT_ChipSprite(std::to_string(v));
        c->blocksRaycasts = true;
        c->AddBehaviour<DT_BetSelection>()->MyValue = v;
    }
    dm->Selected_Bet_Tick = tv::MakeNode(chips, "Selected_Bet_Tick", {0, 0}, {10, 10});
    dm->Selected_Bet_Tick->blocksRaycasts = false;
    {
        Node* tick = Panel(dm->Selected_Bet_Tick, "Badge", {28, -28}, {26, 26}, dt_art::kTieGreen, 13, tv::kWhite, 2);
        tick->Img().shape = tv::Shape::Circle;
        tick->blocksRaycasts = false;
        Node* a = Panel(tick, "Short", {-4, 2}, {4, 9}, tv::kWhite, 0);
        a->rotation = 45;
        Node* b = Panel(tick, "Long", {2, -1}, {4, 15}, tv::kWhite, 0);
        b->rotation = -40;
    }

    Node* others = Button(&root, "BTN_GROUP_LIST", {462, 290}, {320, 112}, [ui] { ui->BTN_GROUP_LIST(); });
    others->Img().shape = tv::Shape::RoundRect;
    others->Img().cornerRadius = 20;
    others->Img().color = kPanelFill;
    others->Img().outlineWidth = 2.5f;
    others->Img().outlineColor = kGold.WithAlpha(0.75f);
    Node* crowd = tv::MakeNode(others, "Real_User_Chal_Pos", {-104, 2}, {90, 80});
    crowd->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 26.f, s = i == 1 ? 1.f : 0.82f, y = i == 1 ? 0.f : 6.f;
        const Color c = i == 1 ? Color::Rgb(0xf2c14e) : Color::Rgb(0xb08a3a);
        Node* head = tv::MakeNode(crowd, "Head" + std::to_string(i), {x, y - 16 * s}, {28 * s, 28 * s});
        head->Img().shape = tv::Shape::Circle;
        head->Img().color = c;
        Node* body = Panel(crowd, "Body" + std::to_string(i), {x, y + 18 * s}, {44 * s, 32 * s}, c, 14 * s);
        body->blocksRaycasts = false;
        head->blocksRaycasts = false;
    }
    crowd->SetAsLastSibling();
    dm->Real_User_Chal_Pos = crowd;
    dm->Chaal_Anim = crowd;
    AddChaalState(crowd);
    Label(others, "Title", {46, -18}, {190, 30}, "PLAYERS", 23, tv::kWhite, true)->Txt().align = tv::HAlign::Left;
    Label(others, "Hint", {46, 16}, {190, 26}, "Everyone at the table", 17, Color::Rgb(0xcfc3e6), false)->Txt().align =
        tv::HAlign::Left;

    // ---- top of the table ------------------------------------------------------------------------
    Node* menuBtn = RoundButton(&root, "Open_Manu", {-594, -324}, {});
    for (int i = 0; i < 3; ++i) Panel(menuBtn, "Bar" + std::to_string(i), {0, -10.f + 10 * i}, {28, 5}, kGold, 2.5f);
    Node* round = Panel(&root, "RoundInfo", {-382, -324}, {330, 44}, Color::Rgb(0x140b06, 0.88f), 22,
                        kGold.WithAlpha(0.6f), 1.5f);
    Label(round, "Caption", {-124, 0}, {64, 24}, "ROUND", 15, kGold, true);
    ui->TxtGameID = Label(round, "TxtGameID", {34, 0}, {244, 30}, "", 17, tv::kWhite, true);
    ui->TxtGameID->Txt().align = tv::HAlign::Left;

    Node* timerPill = Panel(&root, "TimerPill", {0, -328}, {340, 46}, Color::Rgb(0x1a0f08, 0.9f), 23, kGold, 2.5f);
    timerPill->Img().gradient = true;
    timerPill->Img().color2 = Color::Rgb(0x3b2410, 0.95f);
    timer->TXT_Timer_Counter =
        Label(timerPill, "TXT_Timer_Counter", {0, -1}, {316, 36}, "", 23, Color::Rgb(0xffe7a0), true);
    timer->TXT_Timer_Counter->Txt().shadow = Color{0, 0, 0, 0.8f};
    timer->TXT_Timer_Counter->Txt().text = "Joining the table...";

    Node* histBtn = RoundButton(&root, "Open_Full_History", {526, -324}, {});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Color col = (r + c) % 3 == 0   ? dt_art::kDragonRed
                              : (r + c) % 3 == 1 ? dt_art::kTigerBlue
                                                 : dt_art::kTieGreen;
            Node* d =
                tv::MakeNode(histBtn, "Dot" + std::to_string(r * 3 + c), {-11.f + c * 11, -11.f + r * 11}, {9, 9});
            d->Img().shape = tv::Shape::Circle;
            d->Img().color = col;
            d->blocksRaycasts = false;
        }
    Node* exitBtn = RoundButton(&root, "Exit_Game", {594, -324}, [ui] { ui->Exit_Game(); });
    Pic(exitBtn, "Icon", {0, 0}, {58, 58}, "common/back.svg");
    exitBtn->Img().enabled = false;

    // ---- effects -------------------------------------------------------------------------------------
    ui->Dragon_ROR = Roar(&root, "Dragon_ROR", {-255, -210}, "dragon.svg", Color{1, 0.25f, 0.15f, 1});
    ui->Tiger_ROR = Roar(&root, "Tiger_ROR", {255, -210}, "tiger.svg", Color{1, 0.6f, 0.15f, 1});
    ui->Start_Bet_Anim = Pic(&root, "Start_Bet_Anim", {0, -10}, {720, 150}, "start_bet.svg");
    ui->Stop_Bet_Anim = Pic(&root, "Stop_Bet_Anim", {0, -10}, {720, 150}, "stop_bet.svg");
    for (Node* b : {ui->Start_Bet_Anim, ui->Stop_Bet_Anim}) {
        AddBannerState(b);
        b->scale = {0, 0};
    }

    Node* vs = tv::MakeNode(&root, "VS_SCREEN", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    vs->Img().shape = tv::Shape::Rect;
    vs->Img().gradient = true;
    vs->Img().color = Color{0.05f, 0.02f, 0.1f, 0.55f};
    vs->Img().color2 = Color{0.02f, 0.01f, 0.05f, 0.85f};
    vs->blocksRaycasts = false;
    Pic(vs, "Dragon", {-310, -10}, {270, 270}, "dragon.svg");
    Pic(vs, "Tiger", {310, -10}, {270, 270}, "tiger.svg");
    Pic(vs, "VS", {0, -10}, {320, 220}, "vs.svg");
    Label(vs, "Caption", {0, 170}, {600, 50}, "NEW ROUND", 38, kGold, true)->Txt().shadow = Color{0, 0, 0, 0.9f};
    Label(vs, "Hint", {0, 212}, {600, 30}, "Cards are being shuffled", 20, Color::Rgb(0xe8dcc4), false);
    vs->Hide();

    // ---- online users ----------------------------------------------------------------------------------
    Node* onlinePanel = Popup(&root, "Online_User_Panel", {600, 560}, "PLAYERS AT THE TABLE");
    auto* online = onlinePanel->AddBehaviour<DT_Online_User_Manager>();
    online->Panel = onlinePanel;
    Node* onlineBox = BoxOf(onlinePanel);
    RoundButton(onlineBox, "BTN_CLOSE", {262, -246}, [online] { online->BTN_CLOSE(); });
    Pic(onlineBox->FindChild("BTN_CLOSE"), "Icon", {0, 0}, {58, 58}, "common/close.svg");
    onlineBox->FindChild("BTN_CLOSE")->Img().enabled = false;
    Node* userList = tv::MakeNode(onlineBox, "User_List", {0, 30}, {540, 460});
    online->List = userList->AddBehaviour<gamekit::ScrollList>();
    online->List->rowHeight = 64;
    online->DataParent = online->List->content = userList->Add("DataParent");
    online->PFB_Online_User = [](Node* parent) {
        Node* row = parent->Add("PFB_Online_User");
        OnlineRow(row);
        return row;
    };

    // ---- full history ----------------------------------------------------------------------------------
    Node* histPanel = Popup(&root, "Full_History_Panel", {1060, 640}, "HISTORY");
    auto* fh = histPanel->AddBehaviour<DT_Full_HistoryManager>();
    fh->Panel = histPanel;
    histBtn->Btn().onClick = [fh] { fh->Open_Full_History(); };
    Node* hb = BoxOf(histPanel);
    RoundButton(hb, "Close_Full_History", {492, -286}, [fh] { fh->Close_Full_History(); });
    Pic(hb->FindChild("Close_Full_History"), "Icon", {0, 0}, {58, 58}, "common/close.svg");
    hb->FindChild("Close_Full_History")->Img().enabled = false;
    {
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
            Node* chip = Panel(stats, std::string("Count_") + names[i], {-210.f + i * 140.f, 34}, {128, 34}, cols[i],
                               17, tv::kWhite.WithAlpha(0.6f), 1.5f);
            Label(chip, "Name", {-22, 0}, {76, 26}, names[i], 14, tv::kWhite, true);
            *totals[i] = Label(chip, totalNames[i], {40, 0}, {50, 26}, "", 18, Color::Rgb(0xfff1c0), true);
        }

        Node* top20 = Panel(hb, "Uper_20_Card_Hist_List", {-176, -108}, {640, 40}, Color{0, 0, 0, 0.3f}, 20);
        for (int i = 0; i < 20; ++i) {
            Node* m = tv::MakeNode(top20, "Hist_" + std::to_string(i), {-300.f + i * 31.6f, 0}, {27, 27});
            auto* hc = m->AddBehaviour<DT_HIST_CARD>();
            hc->Card_Image = m;
            hc->SetSprite("");
            fh->Uper_20_Card_Hist_List.push_back(hc);
        }

        Node* board = Panel(hb, "Annal_Box_List", {-176, 98}, {640, 350}, Color::Rgb(0xf6f0e2), 14, kGold, 2);
        for (int c = 0; c < 16; ++c) {
            DT_Hist_Annal col;
            Node* column = tv::MakeNode(board, "DT_Hist_Annal_" + std::to_string(c), {-300.f + c * 40.f, 0}, {38, 330});
            column->blocksRaycasts = false;
            for (int j = 0; j < 6; ++j) {
                Node* cell = Panel(column, "Cell_" + std::to_string(j), {0, -137.5f + j * 55.f}, {38, 53}, tv::kClear,
                                   0, Color{0, 0, 0, 0.12f}, 1);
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

    // ---- menu --------------------------------------------------------------------------------------------
    Node* source = tv::MakeNode(&root, "SettingSource", {-820, 0}, {10, 10});
    source->blocksRaycasts = false;
    Node* anchor = tv::MakeNode(&root, "BG_MAIN", {-480, 0}, {10, 10});
    anchor->blocksRaycasts = false;
    Node* menu = Panel(&root, "DT_Settings", source->position, {320, 720}, Color::Rgb(0x1b1029, 0.97f), 0, kGold, 3);
    menu->Img().raycastTarget = true;
    auto* settings = menu->AddBehaviour<DT_Settings>();
    menuBtn->Btn().onClick = [settings] { settings->Open_Manu(); };
    Pic(menu, "Logo", {0, -270}, {230, 100}, "common/logo.svg")->Img().preserveAspect = true;
    RoundButton(menu, "Close_Manu", {122, -330}, [settings] { settings->Close_Manu(); });
    Pic(menu->FindChild("Close_Manu"), "Icon", {0, 0}, {58, 58}, "common/close.svg");
    menu->FindChild("Close_Manu")->Img().enabled = false;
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

    Node* rules = Popup(&root, "Rules_SC", {780, 560}, "DRAGON TIGER RULES");
    Node* rb = BoxOf(rules);
    RoundButton(rb, "Rules_Close", {352, -246}, [settings] { settings->Rules_Close(); });
    Pic(rb->FindChild("Rules_Close"), "Icon", {0, 0}, {58, 58}, "common/close.svg");
    rb->FindChild("Rules_Close")->Img().enabled = false;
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

    // ---- leave dialog ---------------------------------------------------------------------------------------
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
