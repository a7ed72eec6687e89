// The lobby: a header with the player's picture, VIP ring, name, id, chips
// and bonus; the advert banner beside the casino's sign; the four game tiles
// standing on the stage; a bottom bar; and the lobby's pop-ups on top.
#include <functional>
#include <string>
#include <vector>

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/dashboard/game_tile.h"
#include "lobby/lobby.h"
#include "lobby/mail/mail.h"
#include "lobby/mail/notice.h"
#include "lobby/profile/profile.h"
#include "lobby/refer/ranking.h"
#include "lobby/refer/ref_and_earn.h"
#include "lobby/share/share.h"
#include "lobby/spinner/spinner_hendler.h"
#include "lobby/vip/daily_bonus.h"
#include "lobby/vip/vip.h"
#include "lobby/packages/lobby_packages.h"
#include "lobby/records/shop_record.h"
#include "lobby/safe/safe.h"
#include "lobby/shop/shop.h"
#include "lobby/withdraw/withdraw.h"
#include "lobby/settings/settings.h"
#include "lobby/sound/sound_manager.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Shared by the packaged tiles, their click areas and the built-in game buttons, so both kinds
// line up. BuildGames steps by 240, which leaves 240 - 216 = 24 between neighbours.
constexpr tv::Vec2 kTileSize{216, 288};

// A green "PLAY" plate over the lower part of a tile's picture.
void PlayPlate(Node* parent, float y) {
    Node* plate = ui::Panel(parent, "PlayPlate", {0, y}, {112, 38}, ui::kPlayPlate);
    // The plate is decoration on top of a click area. If it took raycasts, a tap on the word PLAY
    // would stop at the plate and not reach the button under it.
    plate->blocksRaycasts = false;
    ui::Label(plate, "Label", {0, -1}, {100, 30}, "PLAY", ui::kTextCaption, ui::kWhite, true)->Txt().shadow =
        ui::kGreenShadow;
}

// Builds both faces of the tile, play and download, on top of each other, and hands their nodes to
// the GameTile, which later switches between them. The tile starts out playable, with the download
// face, size plate and progress bar hidden, so it works even when no package code touches it.
GameTile* BuildTile(Node* parent, const char* name, float x, const char* sprite, std::string title, std::string scene) {
    Node* t = ui::Picture(parent, name, {x, 0}, kTileSize, sprite);
    auto* tile = t->AddBehaviour<GameTile>();
    tile->title = std::move(title);
    tile->sceneName = std::move(scene);

    // LoadScene: the whole tile, with its PLAY plate.
    Node* load = tv::MakeNode(t, "LoadScene", {0, 0}, kTileSize);
    // Goes through LoadScene, which looks at the onLoad hook at the time of the tap, so a hook set
    // after the tile is built still counts.
    ui::OnClick(load, [tile] { tile->LoadScene(); });
    PlayPlate(load, 58);
    tile->loadBtn = load;

    // DownloadScene: the tile dimmed, a download badge and the size to fetch.
    Node* down = tv::MakeNode(t, "DownloadScene", {0, 0}, kTileSize);
    ui::OnClick(down, [tile] { tile->DownloadScene(); });
    Node* dim = ui::Panel(down, "Dim", {0, 0}, {kTileSize.x - 14, kTileSize.y - 14}, {ui::kShade, 18});
    dim->blocksRaycasts = false;
    ui::Picture(down, "Badge", {0, -18}, {76, 76}, "lobby/download.svg")->blocksRaycasts = false;
    Node* dl = ui::Panel(down, "DownloadPlate", {0, 58}, {140, 38}, ui::kDownloadPlate);
    dl->blocksRaycasts = false;
    ui::Label(dl, "Label", {0, -1}, {128, 30}, "DOWNLOAD", ui::kTextSmall, ui::kWhite, true);
    tile->downloadBtn = down;
    // NeedsDownload reads this node's active flag as the tile's state, so hiding it here also
    // means "nothing to download".
    down->SetActive(false);

    // Size still to download, in the tile's top corner.
    Node* plate = ui::Panel(t, "SizePlate", {-50, -122}, {96, 28}, ui::kShadePlate);
    plate->blocksRaycasts = false;
    // The label has to stay a direct child of a node named "SizePlate": SetSizeText checks the
    // parent's name before it hides or shows the plate with the text.
    tile->sizeTxt = ui::Label(plate, "sizeTxt", {0, 0}, {86, 24}, "", ui::kTextFine, ui::kGold, true);
    plate->SetActive(false);

    // Progress bar with its percentage, over the picture's lower part.
    Node* bar = ui::Panel(t, "progressBarGo", {0, 62}, {180, 34}, {ui::kPlateShade, 10, 2, ui::kGoldDeep});
    bar->blocksRaycasts = false;
    tile->progressBar = ui::FillBar(bar, "progressBar", {0, 0}, {168, 22}, ui::kGreenGlow);
    tile->progressText = ui::Label(bar, "progressText", {0, 0}, {168, 24}, "", ui::kTextFine, ui::kWhite, true);
    // ShowProgressBar switches this outer panel, which takes the fill and the text with it.
    tile->progressBarGo = bar;
    bar->SetActive(false);
    return tile;
}

// Creates the header's nodes and stores them in the manager. The labels start empty;
// SET_DASHBOARD_DATA writes the name, id, chips and bonus, loads the picture and picks the ring
// for the player's level.
void BuildHeader(Node& root, DashboardManager* dm) {
    Node* bar = ui::Picture(&root, "Header", {0, -305}, {1280, 110}, "lobby/header_bar.svg");

    // Picture with the VIP ring laid over it.
    Node* avatar = tv::MakeNode(bar, "Avatar", {-572, -2}, {104, 104});
    // A downloaded picture is square: the disc fills the ring's opening and
    // the ring's band covers the picture's corners.
    ui::Panel(avatar, "PicBack", {0, 0}, {76, 76}, ui::kVelvetDisc);
    // The square's half diagonal is 30 x 1.41 = 42, past the disc's radius of 38, so its corners
    // stick out by about 4 and rely on the ring, drawn later, to hide them.
    Node* pic = ui::Picture(avatar, "Pic_Dash", {0, 0}, {60, 60}, "common/avatar_default.svg");
    dm->Pic_Dash = pic->AddBehaviour<IMGLoader>();
    // The picture opens the profile.
    ui::OnClick(avatar, [] {
        // Looked up at the tap, not while building, because the lobby's screens are built after
        // the header. Without a Profile the tap does nothing.
        if (Profile::Inst) Profile::Inst->OPEN_PROFILE();
    });
    avatar->name = "OPEN_PROFILE";
    Node* ring =
        ui::Picture(avatar, "User_VipRing", {0, 0}, {112, 112},
                    GS::Inst && !GS::Inst->VIP_RING_LIST.empty() ? GS::Inst->VIP_RING_LIST[0] : "vip/ring_0.svg");
    // At 112 the ring covers the whole 104 wide avatar, so it would catch the taps meant for the
    // profile.
    ring->blocksRaycasts = false;
    dm->User_VipRing = ring;

    dm->Txt_Dash_Name =
        ui::Label(bar, "Txt_Dash_Name", {-405, -17}, {200, 34}, "", ui::kTextLabel, ui::kWhite, true, tv::HAlign::Left);
    Node* idPlate = ui::Panel(bar, "IdPlate", {-440, 20}, {132, 28}, ui::kIdPlate);
    dm->Txt_Dash_ID = ui::Label(idPlate, "Txt_Dash_ID", {0, 0}, {120, 24}, "", ui::kTextSmall, ui::kLilacText);

    // The title in the header's centre notch.
    ui::Label(bar, "Title", {0, -36}, {300, 32}, "GAME LOBBY", ui::kTextBody, ui::kGold, true);

    // Chips.
    Node* chips = ui::Panel(bar, "ChipsPlate", {215, -2}, {250, 54}, ui::kAmountPlate);
    ui::Picture(chips, "Coin", {-100, 0}, {46, 46}, "common/coin.svg");
    dm->Txt_Dash_Chips = ui::Label(chips, "Txt_Dash_Chips", {18, 0}, {180, 40}, "", ui::kTextLabel, ui::kGold, true);

    // Bonus with its question mark.
    Node* bonus = ui::Panel(bar, "BonusPlate", {435, -2}, {170, 54}, ui::kAmountPlate);
    ui::Picture(bonus, "Gift", {-60, -2}, {44, 44}, "lobby/bonus.svg");
    dm->Txt_Dash_Bonus = ui::Label(bonus, "Txt_Dash_Bonus", {6, 0}, {80, 40}, "", ui::kTextLabel, ui::kCream, true);
    Node* info =
        ui::PlateButton(bonus, "Btn_Header_Bonus_Info", {66, 0}, {34, 34}, {ui::kGoldFill, ui::kRound, 1.5f, ui::kInk},
                        ui::Caption("?").Size(ui::kTextBody).At({0, -1}).Box({30, 30}).Tint(ui::kInk),
                        [dm] { dm->Btn_Header_Bonus_Info(); });
    ui::CaptionOf(info)->Txt().shadow = ui::kClear;

    ui::OnClick(ui::Picture(bar, "BTN_Header_Support", {586, -2}, {66, 66}, "lobby/support.svg"),
                [dm] { dm->BTN_Header_Support(); });
}

// Sets up the sliding banner the manager drives: Girl_Come moves the picture to Girl_Destination,
// Girl_GO moves it back to Girl_Source. The movement itself begins in the manager's Start.
void BuildPromoStrip(Node& root, DashboardManager* dm) {
    // The banner slides in and out of its frame; between visits the frame
    // shows its own lit back.
    Node* frame =
        ui::Panel(&root, "BannerFrame", {-228, -142}, {480, 200}, {ui::kVelvet.WithAlpha(0.85f), 22, 3, ui::kGoldDeep});
    // Hides the picture while it waits outside. At x = -500 and 480 wide its right edge is at -500
    // + 240 = -260, left of the frame's edge at -240; without clipping it would stay visible
    // beside the frame.
    frame->clipChildren = true;
    ui::Label(frame, "Watermark", {0, -10}, {420, 60}, "TAVORIN", ui::kTextDisplay, ui::kGold.WithAlpha(0.16f), true)
        ->Txt()
        .shadow = ui::kClear;
    ui::Label(frame, "WatermarkSub", {0, 38}, {420, 30}, "C A S I N O", ui::kTextBody, ui::kGold.WithAlpha(0.14f), true)
        ->Txt()
        .shadow = ui::kClear;
    dm->Girl_Source = tv::MakeNode(frame, "Girl_Source", {-500, 0}, {10, 10});
    dm->Girl_Destination = tv::MakeNode(frame, "Girl_Destination", {0, 0}, {10, 10});
    // The names matter: CLICK_GIRL opens the VIP club for "ad_1" and the referral screen for any
    // other name. The assets have to differ, as the shown picture is recognised by its asset path.
    dm->Girl1_SP = {"ad_1", "lobby/banner_1.svg"};
    dm->Girl2_SP = {"ad_2", "lobby/banner_2.svg"};
    // Starts out of the frame showing the second picture, so its first
    // entrance brings "ad_1".
    Node* girl = ui::Picture(frame, "Girl", {-500, 0}, {480, 200}, dm->Girl2_SP.asset);
    ui::OnClick(girl, [dm, girl] { dm->CLICK_GIRL(girl); });
    girl->Btn().pressScale = 0.98f;
    dm->Girl = girl;

    // The casino's sign beside the banner.
    Node* sign = tv::MakeNode(&root, "Sign", {248, -142}, {440, 200});
    ui::Glow(sign, "Glow", {0, -10}, {440, 190}, ui::kOrchid.WithAlpha(0.18f));
    ui::Picture(sign, "Logo", {0, -28}, {400, 150}, ui::kLogoSprite, true);
    ui::Label(sign, "Tagline", {0, 62}, {420, 30},
              "LIVE TABLES  \xE2\x80\xA2  REAL PLAYERS  \xE2\x80\xA2  FAST PAYOUTS", ui::kTextSmall, ui::kParchment,
              true);
    ui::Label(sign, "Fair", {0, 90}, {420, 26}, "Every round is dealt by the house server, live.", ui::kTextFine,
              ui::kLilacText.WithAlpha(0.85f));
}

// One tile per game module, in PLAY_GAME order. A game that comes in a
// package gets a GameTile with its download controls; a built-in one is a
// plain PLAY_GAME button.
void BuildGames(Node& root, DashboardManager* dm) {
    Node* row = tv::MakeNode(&root, "Games", {0, 110}, {960, 300});
    // The module order gives the order in the row. Packaged games alone also enter
    // Addrasable_Scene_List, so a position in that list need not equal a position in the row.
    const auto games = modules::Games();
    const float span = 240.f;
    // Centres the row: with four games x starts at -240 x 3 / 2 = -360 and goes on to -120, 120
    // and 360. One game sits at 0; with none the loop does not run and x is not used.
    float x = -span * static_cast<float>(games.size() - 1) / 2.f;
    for (const modules::Scene* game : games) {
        if (!game->packageKey.empty()) {
            dm->Addrasable_Scene_List.push_back(
                BuildTile(row, game->tile.node.c_str(), x, game->tile.sprite.c_str(), game->title, game->name));
        } else {
            Node* button = ui::Picture(row, game->tile.node, {x, 0}, kTileSize, game->tile.sprite);
            // PLAY_GAME takes the module's own playIndex, not the place in the row, and looks the
            // module up by it again at the tap.
            const int index = game->tile.playIndex;
            ui::OnClick(button, [dm, index] { dm->PLAY_GAME(index); });
            PlayPlate(button, 58);
        }
        x += span;
    }
}

// Has to run before BuildMoneyButtons, which finds this bar by the name "BottomBar". The bar is 76
// high around y = 322 and so covers 284 to 360.
void BuildBottomBar(Node& root) {
    Node* bar = ui::Panel(&root, "BottomBar", {0, 322}, {1280, 76}, {ui::kVelvetBar, 0});
    ui::Panel(bar, "Trim", {0, -37}, {1280, 3}, {ui::kTrim, 0});
    ui::Label(bar, "Version", {-500, -11}, {240, 24}, std::string("V.") + TAVORIN_VERSION, ui::kTextFine,
              ui::kWhite.WithAlpha(0.55f), false, tv::HAlign::Left);
    ui::Label(bar, "Responsible", {-500, 13}, {240, 22}, "18+  Play responsibly", ui::kTextFine, ui::kFaint, false,
              tv::HAlign::Left);

    auto barButton = [bar](const char* name, float x, const char* icon, const char* caption, std::function<void()> fn) {
        Node* b =
            ui::PlateButton(bar, name, {x, 0}, {160, 56}, ui::kBarButton,
                            ui::Caption(caption).Size(ui::kTextCaption).At({22, 0}).Box({100, 30}), std::move(fn));
        ui::AddIcon(b, icon, {-52, 0}, {44, 44});
        return b;
    };
    barButton("OPEN_SETTING", 370, "lobby/settings.svg", "Settings", [] {
        if (Settings::Inst) Settings::Inst->OPEN_SETTING();
    });
    barButton("Open_Popup", 540, "common/back.svg", "Exit", [] {
        if (Exit::Inst) Exit::Inst->Open_Popup();
    });
}

// The money screens, in the middle of the bottom bar: the shop first and
// brightest.
void BuildMoneyButtons(Node& root) {
    // BuildBottomBar must have run on the same root: the buttons are attached to this node. They
    // are 150 wide and 160 apart; the last one ends at 180 + 75 = 255, short of the Settings
    // button, which starts at 370 - 80 = 290.
    Node* bar = root.Find("BottomBar");
    auto button = [bar](const char* name, float x, const char* icon, const char* caption, const ui::PanelLook& look,
                        std::function<void()> fn) {
        Node* b = ui::PlateButton(bar, name, {x, 0}, {150, 58}, look,
                                  ui::Caption(caption).Size(ui::kTextCaption).At({20, 0}).Box({92, 30}), std::move(fn));
        ui::AddIcon(b, icon, {-48, 0}, {46, 46});
        return b;
    };
    button("OPEN_SHOP", -300, "lobby/shop.svg", "Shop", {ui::kEmerald, 16, 2, ui::kGoldPale}, [] {
        if (Shop::Inst) Shop::Inst->OPEN_SHOP();
    });
    button("OPEN_Withdraw", -140, "lobby/withdraw.svg", "Withdraw", ui::kBarButton, [] {
        if (Withdraw::Inst) Withdraw::Inst->OPEN_Withdraw();
    });
    button("OPEN_SAFE", 20, "lobby/safe.svg", "Safe", ui::kBarButton, [] {
        if (Safe::Inst) Safe::Inst->OPEN_SAFE();
    });
    button("OPEN_RECORD", 180, "lobby/records.svg", "Records", ui::kBarButton, [] {
        if (Shop_Record::Inst) Shop_Record::Inst->OPEN_RECORD();
    });
}

// The lobby's engagement screens on two rails beside the games: a round
// button with its icon over its name.
void BuildSideRails(Node& root) {
    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        std::function<void()> open;
    };
    // Listed from top to bottom. Each open looks its screen up at the tap and does nothing if the
    // screen is not there.
    const std::vector<Entry> left = {
        {"OPEN_SPINNER", "lobby/spin.svg", "Spin",
         [] {
             if (Spinner_Hendler::Inst) Spinner_Hendler::Inst->OPEN_SPINNER();
         }},
        {"OPEN_VIP", "lobby/vip.svg", "VIP",
         [] {
             if (VIP::Inst) VIP::Inst->OPEN_VIP();
         }},
        {"OPEN_DAILY_BONUS", "engage/daily.svg", "Bonus",
         [] {
             if (DailyBonus::Inst) DailyBonus::Inst->OPEN_DAILY_BONUS();
         }},
        {"OPEN_MAIL", "lobby/mail.svg", "Mail",
         [] {
             if (Mail::Inst) Mail::Inst->OPEN_MAIL();
         }},
    };
    const std::vector<Entry> right = {
        {"OPEN_NOTICE_SC", "engage/notice.svg", "Notice",
         [] {
             if (Notice::Inst) Notice::Inst->OPEN_NOTICE_SC();
         }},
        {"OPEN_RANKING", "engage/trophy.svg", "Rank",
         [] {
             if (Ranking::Inst) Ranking::Inst->OPEN_RANKING();
         }},
        {"OPEN_RefAndEarn_SC", "lobby/refer.svg", "Refer",
         [] {
             if (RefAndEarn::Inst) RefAndEarn::Inst->OPEN_RefAndEarn_SC();
         }},
        {"OPEN_Share_SC", "lobby/share.svg", "Share",
         [] {
             if (Share::Inst) Share::Inst->OPEN_Share_SC();
         }},
    };
    auto rail = [&root](const char* name, float x, const std::vector<Entry>& entries) {
        Node* r = tv::MakeNode(&root, name, {x, 70}, {110, 360});
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // Four entries sit at -135, -45, 45 and 135, centred in the 360 high rail. A fifth
            // would land at 225, past the rail's lower end at 180, so the start and the step have
            // to change with the number of entries.
            Node* b = ui::Panel(r, e.name, {0, -135.f + 90.f * static_cast<float>(i)}, {70, 70},
                                {ui::kVelvet, ui::kRound, 2.5f, ui::kGoldDeep});
            ui::AddIcon(b, e.icon, {0, -4}, {54, 54});
            Node* plate = ui::Panel(b, "Plate", {0, 30}, {84, 24}, ui::kShadePlate);
            plate->blocksRaycasts = false;
            ui::Label(plate, "Label", {0, 0}, {78, 22}, e.caption, ui::kTextFine, ui::kGoldPale, true);
            ui::OnClick(b, e.open);
        }
    };
    rail("LeftRail", -582, left);
    rail("RightRail", 582, right);
}

// The manager opens and closes this pop-up by searching for the name "Bonus_Qequition_Info", so
// the spelling has to stay the same in both places.
void BuildBonusInfo(Node& root, DashboardManager* dm) {
    ui::Popup pop = ui::BuildPopup(&root, "Bonus_Qequition_Info", ui::PopupSpec({640, 380}));
    ui::Picture(pop.panel, "Gift", {0, -150}, {92, 92}, "lobby/bonus.svg");
    ui::Title(pop.panel, {0, -88}, {500, 44}, "BONUS");
    ui::Message(pop.panel, "Txt_Info", {0, 4}, {540, 120},
                "Your bonus balance comes from offers, VIP rewards and referrals. It is credited to "
                "your chips by the offer that grants it.",
                ui::kTextBody);
    ui::SpriteButton(pop.panel, "Btn_Header_Bonus_Info_YES", {0, 122}, {200, 64}, ui::kGoldButton, {"OK"},
                     [dm] { dm->Btn_Header_Bonus_Info_YES(); });
}

void BuildSound(Node& root) {
    Node* n = root.Add("SoundManager");
    Node* bg = n->Add("BGAudio");
    Node* sfx = n->Add("SFXAudio");
    auto* sm = n->AddBehaviour<SoundManager>();
    sm->BG = {"lobby_music"};
    // The order counts: the tiles play the click as PlaySFX(0), so "click" has to stay first.
    sm->SFX = {"click", "coin", "success"};
    sm->BGAudio = &bg->Audio();
    sm->BGAudio->volume = 0.55f;
    sm->SFXAudio = &sfx->Audio();
}

}  // namespace

// Builds the scene from back to front: nodes added later are drawn over earlier ones, so the
// background comes before the lobby and the pop-ups come last. The manager is created before the
// header, banner and games because their builders store nodes in it and capture it in click
// handlers.
void BuildDashboardScene(Node& root) {
    BuildSound(root);
    ui::Picture(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "lobby/background.svg");

    Node* lobby = root.Add("DashboardManager");
    auto* dm = lobby->AddBehaviour<DashboardManager>();
    BuildHeader(root, dm);
    BuildPromoStrip(root, dm);
    BuildGames(root, dm);
    BuildBottomBar(root);
    BuildMoneyButtons(root);
    BuildSideRails(root);

    // Pop-ups, above everything else: the lobby's own, then every registered
    // lobby screen, then the package alert and loading panel.
    BuildBonusInfo(root, dm);
    // Screens marked persistent are not built into this scene and are passed over, as are entries
    // without a build function.
    for (const modules::Screen& screen : modules::Screens())
        if (screen.build && !screen.persistent) screen.build(root);
    // Comes after BuildGames, which fills the tile list, and after the other pop-ups, so that the
    // package alert lies on top of them.
    packages::AttachLobby(root, dm->Addrasable_Scene_List);
}
