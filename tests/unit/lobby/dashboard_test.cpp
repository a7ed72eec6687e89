/*
 * Runs the lobby scene on the fixture's fake socket, HTTP and device, and checks the header, game
 * tiles, rejoin, banner and header popups. Tests that need certain user or rejoin data write it to
 * f.gs before EnterLobby, because the lobby reads it on entry; later changes arrive through a
 * wallet push or SET_DASHBOARD_DATA. Starting a game raises the busy overlay at once, but the
 * scene changes on the next frame, so the tests check Busy, call Frame and then read Scene. The
 * managers are reached through their Inst pointers once the lobby has been entered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lobby_fixture.h"
#include "lobby/vip/vip.h"

namespace {

using lobbytest::LobbyFixture;

float Dist(tv::Vec2 a, tv::Vec2 b) { return (a - b).Length(); }

TEST(DashboardHeader, ShowsTheUserRecord) {
    struct Case {
        double chips, bonus;
        int level;
        const char* chipsText;
        const char* bonusText;
        const char* ring;
    };
    // Chips get thousands separators and two decimals, while the bonus is printed plainly: 2000000
    // has no commas and 7.5 keeps one decimal. The ring index is held to 0 through 21, so level -3
    // uses ring 0 and level 40 uses ring 21.
    const Case cases[] = {
        {1000000.25, 0, 3, "1,000,000.25", "0", "vip/ring_3.svg"},
        {0, 7.5, 21, "0.00", "7.5", "vip/ring_21.svg"},
        {1234.5, 2000000, 40, "1,234.50", "2000000", "vip/ring_21.svg"},  // past the last ring
        {-12.5, 0.25, -3, "-12.50", "0.25", "vip/ring_0.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chipsText);
        LobbyFixture f;
        UserData& u = f.gs->_userData;
        u.Name = "Ravi";
        u.UID = "905";
        u.PicUrl = "images/avatars/3.png";
        u.Chips = c.chips;
        u.Bonus = c.bonus;
        u.User_VIP_Level = c.level;
        f.EnterLobby();
        EXPECT_EQ(f.Text("Txt_Dash_Name"), "Ravi");
        EXPECT_EQ(f.Text("Txt_Dash_ID"), "ID:905");
        EXPECT_EQ(f.Text("Txt_Dash_Chips"), c.chipsText);
        EXPECT_EQ(f.Text("Txt_Dash_Bonus"), c.bonusText);
        EXPECT_EQ(f.Find("User_VipRing")->image->sprite, c.ring);
        // Stops the test here if no picture was requested, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(f.http.urls.empty());
        EXPECT_EQ(f.http.urls.back(), "http://127.0.0.1:3000/images/avatars/3.png");
    }
}

TEST(DashboardHeader, WalletPushInTheLobbyRefreshesAtOnceAndElsewhereOnlyTheRecord) {
    LobbyFixture f;
    f.gs->_userData.Chips = 10;
    f.EnterLobby();
    EXPECT_EQ(f.Text("Txt_Dash_Chips"), "10.00");
    // The push carries two amounts as strings. The header and the record must take total_wallet,
    // so 500 from "chips" must not appear.
    f.Res(R"({"en":"UPDATED_WALLET","data":{"chips":"500","total_wallet":"1000000.25"}})");
    EXPECT_EQ(f.Text("Txt_Dash_Chips"), "1,000,000.25");
    // An exact comparison works because .25 has an exact binary form.
    EXPECT_EQ(f.gs->_userData.Chips, 1000000.25);

    // A profile change reaches the header the same way.
    f.gs->_userData.Name = "Renamed";
    // Writing the name changes just the record; this call makes the header read it again.
    DashboardManager::Inst->SET_DASHBOARD_DATA();
    EXPECT_EQ(f.Text("Txt_Dash_Name"), "Renamed");
}

TEST(DashboardGames, PlayGameOpensTheBuildPositionOfEachIndex) {
    struct Case {
        int index;
        const char* scene;  // nullptr: nothing loads
    };
    // The index is a position in the build, not in the row of tiles: Crash is the third tile but
    // index 5. Positions 2 and 3 and the negative index open nothing.
    const Case cases[] = {{0, "DragonTiger"}, {1, "Roulette"}, {5, "Crash"}, {6, "SlotMachin"},
                          {2, nullptr},       {3, nullptr},    {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        LobbyFixture f;
        f.EnterLobby();
        // Makes the later check meaningful, since music that never played would also count as
        // stopped.
        ASSERT_TRUE(SoundManager::Inst->BGAudio->isPlaying());
        // The last clip's name alone could be left over from an earlier click, so the number of
        // plays has to rise as well.
        int plays = f.Plays();
        DashboardManager::Inst->PLAY_GAME(c.index);
        EXPECT_EQ(SoundManager::Inst->SFXAudio->lastPlayed, "click");
        EXPECT_GT(f.Plays(), plays);
        EXPECT_FALSE(SoundManager::Inst->BGAudio->isPlaying());
        // Expected for indexes without a scene too: the overlay is raised before it is known
        // whether anything will load.
        EXPECT_TRUE(f.Busy());
        f.Frame();
        EXPECT_EQ(f.Scene(), c.scene ? c.scene : "Dashboard");
        if (!c.scene) {
            // Nothing loads: the overlay goes by its own limit.
            f.Advance(9.8);
            EXPECT_TRUE(f.Busy());
            // The overlay is still up after 9.8 s and gone after 10.1 s, so its limit lies between
            // the two.
            f.Advance(0.3);
            EXPECT_FALSE(f.Busy());
        }
    }
}

TEST(DashboardGames, GamesMissingFromTheBuildHaveNoTileAndOpenNothing) {
    LobbyFixture f(/*withGames=*/false);
    f.EnterLobby();
    EXPECT_EQ(f.Find("Tile_Roulette"), nullptr);
    EXPECT_EQ(f.Find("PLAY_GAME_6"), nullptr);
    EXPECT_TRUE(DashboardManager::Inst->Addrasable_Scene_List.empty());
    // Index 1 opens Roulette when the games are present. Here the tile list is empty, and the call
    // must leave the lobby as it is.
    DashboardManager::Inst->PLAY_GAME(1);
    f.Frame();
    EXPECT_EQ(f.Scene(), "Dashboard");
}

TEST(DashboardGames, EveryGameModuleHasItsTileInPlayOrder) {
    LobbyFixture f;
    f.EnterLobby();
    tv::Node* row = f.Find("Games");
    ASSERT_NE(row, nullptr);
    std::vector<std::string> names;
    for (auto& c : row->children) names.push_back(c->name);
    // The order of the children is the order of play. The last entry is named after its PLAY_GAME
    // index and is not a GameTile, so the tile list in the next test has three entries, not four.
    EXPECT_EQ(names, (std::vector<std::string>{"Tile_DragonTiger", "Tile_Roulette", "Tile_Crash", "PLAY_GAME_6"}));
    // The built-in game is a plain PLAY_GAME button.
    f.Tap(f.Find("PLAY_GAME_6"));
    f.Frame();
    EXPECT_EQ(f.Scene(), "SlotMachin");
}

TEST(DashboardGames, TileButtonsAndThePackageHooks) {
    LobbyFixture f;
    f.EnterLobby();
    auto& tiles = DashboardManager::Inst->Addrasable_Scene_List;
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->node->name, "Tile_DragonTiger");
    EXPECT_EQ(tiles[1]->node->name, "Tile_Roulette");
    EXPECT_EQ(tiles[2]->node->name, "Tile_Crash");

    GameTile* crash = tiles[2];
    EXPECT_TRUE(f.Find("Tile_Crash/LoadScene")->active());
    EXPECT_FALSE(f.Find("Tile_Crash/DownloadScene")->active());
    int downloads = 0;
    crash->onDownload = [&] { ++downloads; };
    // Swaps the two buttons: DownloadScene becomes active and LoadScene inactive, until
    // ShowDownload(false) swaps them back.
    crash->ShowDownload(true);
    crash->SetSizeText("4.8MB");
    crash->ShowProgressBar(true);
    // Out of range on purpose: the bar's fill must stop at 1.
    crash->SetProgress(1.7f);
    crash->SetProgressText("Downloading..42.37%");
    EXPECT_TRUE(crash->NeedsDownload());
    EXPECT_FALSE(f.Find("Tile_Crash/LoadScene")->active());
    EXPECT_EQ(f.Text("Tile_Crash/sizeTxt"), "4.8MB");
    EXPECT_TRUE(f.Find("Tile_Crash/SizePlate")->active());
    EXPECT_EQ(f.Find("Tile_Crash/progressBar")->image->fillAmount, 1.f);
    EXPECT_EQ(f.Text("Tile_Crash/progressText"), "Downloading..42.37%");
    f.Tap(f.Find("Tile_Crash/DownloadScene"));
    EXPECT_EQ(downloads, 1);

    // An empty text hides the plate behind the size as well, so no blank plate is left on the
    // tile.
    crash->SetSizeText("");
    EXPECT_FALSE(f.Find("Tile_Crash/SizePlate")->active());
    // Needed before the next tap, because LoadScene is inactive while a download is offered.
    crash->ShowDownload(false);
    int loads = 0;
    // A set onLoad replaces the built-in load: the tap runs the hook, and after a frame the scene
    // is still Dashboard.
    crash->onLoad = [&] { ++loads; };
    f.Tap(f.Find("Tile_Crash/LoadScene"));
    EXPECT_EQ(loads, 1);
    f.Frame();
    EXPECT_EQ(f.Scene(), "Dashboard");

    // Without a hook the tile opens its built-in scene.
    f.Tap(f.Find("Tile_Roulette/LoadScene"));
    EXPECT_TRUE(f.Busy());
    EXPECT_FALSE(SoundManager::Inst->BGAudio->isPlaying());
    f.Frame();
    EXPECT_EQ(f.Scene(), "Roulette");
}

TEST(DashboardRejoin, KnownGameTypesGoStraightToTheirTileOthersStay) {
    struct Case {
        const char* type;
        const char* scene;
    };
    // Only types that belong to a tile lead away. "slots" has a button in the row but no tile, so
    // it stays in the lobby just as the empty type does.
    const Case cases[] = {{"crash_game", "Crash"},
                          {"dragon_tiger", "DragonTiger"},
                          {"roulette", "Roulette"},
                          {"slots", "Dashboard"},
                          {"", "Dashboard"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LobbyFixture f;
        f.gs->Rejoin = true;
        f.gs->GameType = c.type;
        f.gs->_userData.UID = "77";
        f.EnterLobby();
        const bool leaves = std::string(c.scene) != "Dashboard";
        // Read before the frame, while the lobby is still the active scene: the overlay shows that
        // the rejoin has already started the load.
        EXPECT_EQ(f.Busy(), leaves);
        EXPECT_EQ(f.Text("Txt_Dash_ID"), "ID:77");  // filled in every case
        f.Frame();
        EXPECT_EQ(f.Scene(), c.scene);
        EXPECT_TRUE(f.gs->Rejoin);  // the game clears it, not the lobby
    }
}

TEST(DashboardBanner, SlidesInAndOutEveryTwoSecondsChangingPictureOnEachEntrance) {
    LobbyFixture f;
    f.EnterLobby();
    DashboardManager* dm = DashboardManager::Inst;
    tv::Node* girl = dm->Girl;
    const tv::Vec2 in = dm->Girl_Destination->WorldPosition();
    const tv::Vec2 out = dm->Girl_Source->WorldPosition();
    // If the two anchors nearly coincided, the distance checks below would pass for a picture that
    // never moves.
    ASSERT_GT(Dist(in, out), 100.f);

    std::string previous;
    double t = 0;
    // Advances to an absolute time by remembering the last one. The steps in a cycle can then be
    // written as offsets from its start, although each cycle begins 0.1 s late.
    auto until = [&](double at) {
        f.Advance(at - t);
        t = at;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const double t0 = 2.0 * cycle;
        const std::string shown = dm->PictureNameOf(girl);
        // The first picture is fixed. Later ones only have to differ from the one before, so the
        // test does not depend on their order.
        if (cycle == 0)
            EXPECT_EQ(shown, "ad_1");
        else
            EXPECT_NE(shown, previous);
        previous = shown;
        until(t0 + 0.95);
        EXPECT_LT(Dist(girl->WorldPosition(), in), 2.f);  // in, easing out
        EXPECT_EQ(dm->PictureNameOf(girl), shown);
        until(t0 + 1.95);
        EXPECT_LT(Dist(girl->WorldPosition(), out), 2.f);
        EXPECT_EQ(dm->PictureNameOf(girl), shown);
        // Cycle 0 ends at 2.1 s, inside the second entrance. Stopping at 1.95 s would make the
        // next pass read the old picture.
        until(t0 + 2.1);  // the next entrance has begun
    }
}

TEST(DashboardBanner, ClickOpensVipForAd1AndReferAndEarnOtherwise) {
    LobbyFixture f;
    f.EnterLobby();
    DashboardManager* dm = DashboardManager::Inst;
    // CLICK_GIRL goes by the sprite on show, so the test sets it directly instead of waiting for
    // the banner to change.
    dm->Girl->Img().sprite = dm->Girl1_SP.asset;
    dm->CLICK_GIRL(dm->Girl);
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("VIP")->IsOpen());
    EXPECT_FALSE(f.Find("RefAndEarn")->IsOpen());
    EXPECT_EQ(f.sock->Count("req"), 1);  // "VIP_INFO"
    // Closes the first popup so that the second click starts from a plain lobby again.
    VIP::Inst->CLOSE_VIP();
    dm->Girl->Img().sprite = dm->Girl2_SP.asset;
    dm->CLICK_GIRL(dm->Girl);
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("RefAndEarn")->IsOpen());
    EXPECT_FALSE(f.ToastOpen());
}

TEST(DashboardHeaderButtons, SupportLinkAndBonusPopup) {
    LobbyFixture f;
    f.EnterLobby();
    f.Tap(f.Find("BTN_Header_Support"));
    // rfind with position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(f.device.lastUrl.rfind("http", 0), 0u);
    EXPECT_FALSE(f.device.lastUrl.empty());

    tv::Node* pop = f.Find("Bonus_Qequition_Info");
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->IsOpen());
    f.Tap(f.Find("Btn_Header_Bonus_Info"));
    f.Advance(0.35);
    // Full scale after 0.35 s means that the opening animation has finished, not just begun.
    EXPECT_FLOAT_EQ(pop->scale.x, 1.f);
    f.Tap(f.Find("Btn_Header_Bonus_Info_YES"));
    f.Advance(0.35);
    EXPECT_FALSE(pop->IsOpen());
}

}  // namespace
