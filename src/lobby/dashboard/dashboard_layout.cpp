// The lobby: a header with the player's picture, VIP ring, name, id, chips
// and bonus; the advert banner beside the casino's sign; the four game tiles
// standing on the stage; a bottom bar; and the lobby's pop-ups on top.
#include <string>

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/dashboard/game_tile.h"
#include "lobby/lobby.h"
#include "lobby/lobby_ui.h"
#include "lobby/packages/lobby_packages.h"
#include "lobby/settings/settings.h"
#include "lobby/sound/sound_manager.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/state.h"

using tv::Color;
using tv::Node;
using namespace lobbyui;

namespace {

constexpr tv::Vec2 kTileSize{216, 288};

// A green "PLAY" plate over the lower part of a tile's picture.
void PlayPlate(Node* parent, float y) {
    Node* plate = Panel(parent, "PlayPlate", {0, y}, {112, 38}, Color::Rgb(0x49e38a), Color::Rgb(0x0b7a3c), 19, 2.5f,
                        Color::Rgb(0xfff0b0));
    plate->blocksRaycasts = false;
    Label(plate, "Label", {0, -1}, {100, 30}, "PLAY", 21, tv::kWhite, true)->Txt().shadow = Color{0, 0.2f, 0.05f, 0.8f};
}

GameTile* BuildTile(Node* parent, const char* name, float x, const char* sprite, std::string title, std::string scene) {
    Node* t = Picture(parent, name, {x, 0}, kTileSize, sprite);
    auto* tile = t->AddBehaviour<GameTile>();
    tile->title = std::move(title);
    tile->sceneName = std::move(scene);

    // LoadScene: the whole tile, with its PLAY plate.
    Node* load = tv::MakeNode(t, "LoadScene", {0, 0}, kTileSize);
    load->Btn().onClick = [tile] { tile->LoadScene(); };
    PlayPlate(load, 58);
    tile->loadBtn = load;

    // DownloadScene: the tile dimmed, a download badge and the size to fetch.
    Node* down = tv::MakeNode(t, "DownloadScene", {0, 0}, kTileSize);
    down->Btn().onClick = [tile] { tile->DownloadScene(); };
    Node* dim = Panel(down, "Dim", {0, 0}, {kTileSize.x - 14, kTileSize.y - 14}, Color{0, 0, 0, 0.5f},
                      Color{0, 0, 0, 0.25f}, 18);
    dim->blocksRaycasts = false;
    Picture(down, "Badge", {0, -18}, {76, 76}, "lobby/download.svg")->blocksRaycasts = false;
    Node* dl = Panel(down, "DownloadPlate", {0, 58}, {140, 38}, Color::Rgb(0x5aa8ff), Color::Rgb(0x0a4a9a), 19, 2.5f,
                     Color::Rgb(0xfff0b0));
    dl->blocksRaycasts = false;
    Label(dl, "Label", {0, -1}, {128, 30}, "DOWNLOAD", 19, tv::kWhite, true);
    tile->downloadBtn = down;
    down->SetActive(false);

    // Size still to download, in the tile's top corner.
    Node* plate = Panel(t, "SizePlate", {-50, -122}, {96, 28}, Color{0, 0, 0, 0.7f}, Color{0.1f, 0, 0.15f, 0.7f}, 14,
                        1.5f, kGoldDeep);
    plate->blocksRaycasts = false;
    tile->sizeTxt = Label(plate, "sizeTxt", {0, 0}, {86, 24}, "", 16, kGold, true);
    plate->SetActive(false);

    // Progress bar with its percentage, over the picture's lower part.
    Node* bar = Panel(t, "progressBarGo", {0, 62}, {180, 34}, Color{0, 0, 0, 0.78f}, Color{0.08f, 0, 0.12f, 0.78f}, 10,
                      2, kGoldDeep);
    bar->blocksRaycasts = false;
    Node* fill = tv::MakeNode(bar, "progressBar", {0, 0}, {168, 22});
    fill->Img().shape = tv::Shape::Rect;
    fill->Img().color = Color::Rgb(0x6cf0a0);
    fill->Img().gradient = true;
    fill->Img().color2 = Color::Rgb(0x0e8a48);
    fill->Img().fillMethod = tv::FillMethod::Horizontal;
    fill->Img().fillAmount = 0;
    tile->progressBar = fill;
    tile->progressText = Label(bar, "progressText", {0, 0}, {168, 24}, "", 15, tv::kWhite, true);
    tile->progressBarGo = bar;
    bar->SetActive(false);
    return tile;
}

void BuildHeader(Node& root, DashboardManager* dm) {
    Node* bar = Picture(&root, "Header", {0, -305}, {1280, 110}, "lobby/header_bar.svg");

    // Picture with the VIP ring laid over it.
    Node* avatar = tv::MakeNode(bar, "Avatar", {-572, -2}, {104, 104});
    // A downloaded picture is square: the disc fills the ring's opening and
    // the ring's band covers the picture's corners.
    Node* disc = Panel(avatar, "PicBack", {0, 0}, {76, 76}, Color::Rgb(0x3a1458), Color::Rgb(0x14051f), 0);
    disc->Img().shape = tv::Shape::Circle;
    Node* pic = Picture(avatar, "Pic_Dash", {0, 0}, {60, 60}, "common/avatar_default.svg");
    dm->Pic_Dash = pic->AddBehaviour<IMGLoader>();
    Node* ring = Picture(avatar, "User_VipRing", {0, 0}, {112, 112},
                         GS::Inst && !GS::Inst->VIP_RING_LIST.empty() ? GS::Inst->VIP_RING_LIST[0] : "vip/ring_0.svg");
    ring->blocksRaycasts = false;
    dm->User_VipRing = ring;

    dm->Txt_Dash_Name = Label(bar, "Txt_Dash_Name", {-405, -17}, {200, 34}, "", 26, tv::kWhite, true, tv::HAlign::Left);
    Node* idPlate = Panel(bar, "IdPlate", {-440, 20}, {132, 28}, Color{0, 0, 0, 0.45f}, Color{0, 0, 0, 0.3f}, 14, 1,
                          Color::Rgb(0x8a5ab0));
    dm->Txt_Dash_ID = Label(idPlate, "Txt_Dash_ID", {0, 0}, {120, 24}, "", 18, Color::Rgb(0xd8c8f0), false);

    // The title in the header's centre notch.
    Label(bar, "Title", {0, -36}, {300, 32}, "GAME LOBBY", 22, kGold, true);

    // Chips.
    Node* chips = Panel(bar, "ChipsPlate", {215, -2}, {250, 54}, Color::Rgb(0x12041c, 0.92f),
                        Color::Rgb(0x2c0b47, 0.92f), 27, 2.5f, kGoldDeep);
    Picture(chips, "Coin", {-100, 0}, {46, 46}, "common/coin.svg");
    dm->Txt_Dash_Chips = Label(chips, "Txt_Dash_Chips", {18, 0}, {180, 40}, "", 26, kGold, true);

    // Bonus with its question mark.
    Node* bonus = Panel(bar, "BonusPlate", {435, -2}, {170, 54}, Color::Rgb(0x12041c, 0.92f),
                        Color::Rgb(0x2c0b47, 0.92f), 27, 2.5f, kGoldDeep);
    Picture(bonus, "Gift", {-60, -2}, {44, 44}, "lobby/bonus.svg");
    dm->Txt_Dash_Bonus = Label(bonus, "Txt_Dash_Bonus", {6, 0}, {80, 40}, "", 24, kCream, true);
    Node* info = Panel(bonus, "Btn_Header_Bonus_Info", {66, 0}, {34, 34}, Color::Rgb(0xffe27a), Color::Rgb(0xc8912a),
                       17, 1.5f, kInk);
    info->Img().shape = tv::Shape::Circle;
    Label(info, "Label", {0, -1}, {30, 30}, "?", 22, Color::Rgb(0x3a1d00), true)->Txt().shadow = tv::kClear;
    Clickable(info, [dm] { dm->Btn_Header_Bonus_Info(); });

    Node* support = Picture(bar, "BTN_Header_Support", {586, -2}, {66, 66}, "lobby/support.svg");
    Clickable(support, [dm] { dm->BTN_Header_Support(); });
}

void BuildPromoStrip(Node& root, DashboardManager* dm) {
    // The banner slides in and out of its frame; between visits the frame
    // shows its own lit back.
    Node* frame = Panel(&root, "BannerFrame", {-228, -142}, {480, 200}, Color::Rgb(0x3a1458, 0.85f),
                        Color::Rgb(0x14051f, 0.85f), 22, 3, kGoldDeep);
    frame->clipChildren = true;
    Label(frame, "Watermark", {0, -10}, {420, 60}, "TAVORIN", 54, Color::Rgb(0xffd36b, 0.16f), true)->Txt().shadow =
        tv::kClear;
    Label(frame, "WatermarkSub", {0, 38}, {420, 30}, "C A S I N O", 22, Color::Rgb(0xffd36b, 0.14f), true)
        ->Txt()
        .shadow = tv::kClear;
    dm->Girl_Source = tv::MakeNode(frame, "Girl_Source", {-500, 0}, {10, 10});
    dm->Girl_Destination = tv::MakeNode(frame, "Girl_Destination", {0, 0}, {10, 10});
    dm->Girl1_SP = {"ad_1", "lobby/banner_1.svg"};
    dm->Girl2_SP = {"ad_2", "lobby/banner_2.svg"};
    // Starts out of the frame showing the second picture, so its first
    // entrance brings "ad_1".
    Node* girl = Picture(frame, "Girl", {-500, 0}, {480, 200}, dm->Girl2_SP.asset);
    Clickable(girl, [dm, girl] { dm->CLICK_GIRL(girl); });
    girl->Btn().pressScale = 0.98f;
    dm->Girl = girl;

    // The casino's sign beside the banner.
    Node* sign = tv::MakeNode(&root, "Sign", {248, -142}, {440, 200});
    Node* glow = tv::MakeNode(sign, "Glow", {0, -10}, {440, 190});
    glow->Img().shape = tv::Shape::Circle;
    glow->Img().color = Color::Rgb(0xb45ad8, 0.18f);
    Picture(sign, "Logo", {0, -28}, {400, 150}, "common/logo.svg", true);
    Label(sign, "Tagline", {0, 62}, {420, 30}, "LIVE TABLES  \xE2\x80\xA2  REAL PLAYERS  \xE2\x80\xA2  FAST PAYOUTS",
          18, Color::Rgb(0xf3e3b5), true);
    Label(sign, "Fair", {0, 90}, {420, 26}, "Every round is dealt by the house server, live.", 16,
          Color::Rgb(0xd8c8f0, 0.85f));
}

// One tile per game module, in PLAY_GAME order. A game that comes in a
// package gets a GameTile with its download controls; a built-in one is a
// plain PLAY_GAME button.
void BuildGames(Node& root, DashboardManager* dm) {
    Node* row = tv::MakeNode(&root, "Games", {0, 110}, {960, 300});
    const auto games = modules::Games();
    const float span = 240.f;
    float x = -span * static_cast<float>(games.size() - 1) / 2.f;
    for (const modules::Scene* game : games) {
        if (!game->packageKey.empty()) {
            dm->Addrasable_Scene_List.push_back(
                BuildTile(row, game->tile.node.c_str(), x, game->tile.sprite.c_str(), game->title, game->name));
        } else {
            Node* button = Picture(row, game->tile.node, {x, 0}, kTileSize, game->tile.sprite);
            const int index = game->tile.playIndex;
            Clickable(button, [dm, index] { dm->PLAY_GAME(index); });
            PlayPlate(button, 58);
        }
        x += span;
    }
}

void BuildBottomBar(Node& root) {
    Node* bar =
        Panel(&root, "BottomBar", {0, 322}, {1280, 76}, Color::Rgb(0x2a0a3c, 0.96f), Color::Rgb(0x0c0318, 0.98f), 0);
    Panel(bar, "Trim", {0, -37}, {1280, 3}, kGoldDeep, kGold, 0);
    Label(bar, "Version", {-500, -11}, {240, 24}, std::string("V.") + TAVORIN_VERSION, 16, Color{1, 1, 1, 0.55f}, false,
          tv::HAlign::Left);
    Label(bar, "Responsible", {-500, 13}, {240, 22}, "18+  Play responsibly", 15, Color{1, 1, 1, 0.45f}, false,
          tv::HAlign::Left);

    auto barButton = [bar](const char* name, float x, const char* icon, const char* caption, std::function<void()> fn) {
        Node* b = Panel(bar, name, {x, 0}, {160, 56}, Color::Rgb(0x4b1670), Color::Rgb(0x22082f), 16, 2, kGoldDeep);
        Picture(b, "Icon", {-52, 0}, {44, 44}, icon)->blocksRaycasts = false;
        Label(b, "Label", {22, 0}, {100, 30}, caption, 21, kCream, true)->blocksRaycasts = false;
        Clickable(b, std::move(fn));
        return b;
    };
    barButton("OPEN_SETTING", 370, "lobby/settings.svg", "Settings", [] {
        if (Settings::Inst) Settings::Inst->OPEN_SETTING();
    });
    barButton("Open_Popup", 540, "common/back.svg", "Exit", [] {
        if (Exit::Inst) Exit::Inst->Open_Popup();
    });
}

void BuildBonusInfo(Node& root, DashboardManager* dm) {
    Node* pop = Dimmer(&root, "Bonus_Qequition_Info");
    Node* panel = Picture(pop, "Panel", {0, 0}, {640, 380}, "common/panel.svg");
    Picture(panel, "Gift", {0, -150}, {92, 92}, "lobby/bonus.svg");
    Label(panel, "TxtHeader", {0, -88}, {500, 44}, "BONUS", 34, kGold, true);
    Node* body = Label(panel, "Txt_Info", {0, 4}, {540, 120},
                       "Your bonus balance comes from offers, VIP rewards and referrals. It is credited to "
                       "your chips by the offer that grants it.",
                       22, kCream);
    body->Txt().wrap = true;
    SpriteButton(panel, "Btn_Header_Bonus_Info_YES", {0, 122}, {200, 64}, "common/button_gold.svg", "OK", 28,
                 [dm] { dm->Btn_Header_Bonus_Info_YES(); });
    pop->Hide();
}

void BuildSound(Node& root) {
    Node* n = root.Add("SoundManager");
    Node* bg = n->Add("BGAudio");
    Node* sfx = n->Add("SFXAudio");
    auto* sm = n->AddBehaviour<SoundManager>();
    sm->BG = {"lobby_music"};
    sm->SFX = {"click", "coin", "success"};
    sm->BGAudio = &bg->Audio();
    sm->BGAudio->volume = 0.55f;
    sm->SFXAudio = &sfx->Audio();
}

}  // namespace

void BuildDashboardScene(Node& root) {
    BuildSound(root);
    Picture(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "lobby/background.svg");

    Node* lobby = root.Add("DashboardManager");
    auto* dm = lobby->AddBehaviour<DashboardManager>();
    BuildHeader(root, dm);
    BuildPromoStrip(root, dm);
    BuildGames(root, dm);
    BuildBottomBar(root);

    // Pop-ups, above everything else: the lobby's own, then every registered
    // lobby screen, then the package alert and loading panel.
    BuildBonusInfo(root, dm);
    for (const modules::Screen& screen : modules::Screens())
        if (screen.build) screen.build(root);
    packages::AttachLobby(root, dm->Addrasable_Scene_List);
}
