/*
 * Drives a game package from the server's catalogue through the lobby tile into the cache folder,
 * and checks the parts this rests on: size texts, download flags, archive extraction and objects
 * placed from a package. In the download tests a transfer starts once the catalogue is answered
 * and the tile tapped, or without a tap on a rejoin. Stream, End and Deliver then play the server,
 * and Frame lets the lobby show the outcome before it is checked. The steps share the fixture's
 * fake HTTP queue, its cache folder and store, and DownloadFlagManager::Instance. After a failed
 * download the next tap asks for the catalogue anew, so it has to be answered again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "package_fixture.h"
#include "platform/packages/asset_path.h"
#include "session/packages/addressable_assets_manager.h"

namespace {

using pkgtest::Entry;
using pkgtest::PackageFixture;
namespace fs = std::filesystem;

TEST(PackageTexts, SizesAndPercentages) {
    struct Case {
        int64_t bytes;
        const char* text;
    };
    // Units step by 1024 and show one decimal, which is dropped when it is zero: 5000000 / 1048576
    // is 4.77 and gives 4.8MB, 1126 / 1024 is 1.0996 and gives 1.1KB. LLONG_MIN is here because
    // its positive counterpart does not fit in int64_t, so simply negating it would overflow. The
    // 3TB case widens before shifting, as 3 << 40 does not fit in an int.
    const Case cases[] = {
        {0, "0B"},
        {1, "1B"},
        {1023, "1023B"},
        {1024, "1KB"},
        {1536, "1.5KB"},
        {1024 * 1024, "1MB"},
        {5000000, "4.8MB"},
        {-1536, "-1.5KB"},
        {1100, "1.1KB"},
        {1126, "1.1KB"},
        {int64_t{3} << 40, "3TB"},
        {LLONG_MAX, "8EB"},
        {LLONG_MIN, "-8EB"},
    };
    for (const Case& c : cases) EXPECT_EQ(PreloadAddressable::SizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(PreloadAddressable::DownloadingText(0.4237f), "Downloading..42.37%");
    EXPECT_EQ(PreloadAddressable::DownloadingText(0), "Downloading..0.00%");
    EXPECT_EQ(PreloadAddressable::DownloadingText(1), "Downloading..100.00%");
}

TEST(DownloadFlags, RemovalTakesEveryKeyContainingTheOneGivenAndALaterCopyGoes) {
    // The fixture builds the session, and with it the flag manager that Instance points to.
    PackageFixture f;
    DownloadFlagManager* flags = DownloadFlagManager::Instance;
    ASSERT_NE(flags, nullptr);
    flags->AddAssetKey("dragon_tiger");
    flags->AddAssetKey("dragon_tiger_hd");
    // The same key a second time: a removal that stopped at the first match would leave this one
    // behind.
    flags->AddAssetKey("dragon_tiger");
    flags->AddAssetKey("crash");
    EXPECT_TRUE(flags->IsInDownloading("dragon_tiger"));
    // Asking compares whole keys, while removing matches parts: "dragon" is not downloading
    // although two different keys contain it.
    EXPECT_FALSE(flags->IsInDownloading("dragon"));
    flags->RemoveAssetKey("dragon_tiger");
    // "dragon_tiger_hd" goes as well because it contains the removed key. A key that is part of
    // another one therefore clears both.
    EXPECT_EQ(flags->assetLableName, std::vector<std::string>{"crash"});

    // A second manager has to give way to the first: after a frame its node is gone and Instance
    // still points to the one that holds the flags.
    f.rt->scenes.Persistent()->Add("Copy")->AddBehaviour<DownloadFlagManager>();
    f.Frame();
    EXPECT_EQ(DownloadFlagManager::Instance, flags);
    EXPECT_EQ(f.rt->scenes.Persistent()->Find("Copy"), nullptr);
}

TEST(PackageArchive, RefusesEveryEntryThatWouldLeaveTheFolder) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    // Each archive breaks one rule. Links are refused even when the target lies inside the folder,
    // as in "symlink in", and so are a pipe, a repeated name and the reserved marker name. From
    // base/out the path "images/../../evil" would end at base/evil, which is looked for below.
    const Case cases[] = {
        {"dot-dot", {{"images/../../evil", 'f', "x"}}},
        {"leading dot-dot", {{"../evil", 'f', "x"}}},
        {"absolute", {{"/tmp/tavorin-evil", 'f', "x"}}},
        {"symlink out", {{"images", 's', "/tmp"}, {"images/evil", 'f', "x"}}},
        {"symlink in", {{"a.svg", 'f', "x"}, {"b.svg", 's', "a.svg"}}},
        {"hardlink out", {{"evil", 'h', "../../etc/passwd"}}},
        {"fifo", {{"pipe", 'p', ""}}},
        {"marker", {{".tavorin-package", 'f', R"({"key":"dragon_tiger","sha256":"x"})"}}},
        {"same name twice", {{"a.svg", 'f', "x"}, {"a.svg", 'f', "y"}}},
    };
    const std::string base = pkgtest::TempDir("tavorin-extract-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target lies one level below `base`, so a file that climbs out by one step lands in
        // `base`, where the test can see it and the final remove_all clears it.
        const std::string dir = base + "/out";
        fs::create_directories(dir);
        const std::string archive = base + "/a.tar.gz";
        // The temporary stream closes at the end of this statement, so the whole archive is on
        // disk before ExtractArchive opens it.
        std::ofstream(archive, std::ios::binary) << pkgtest::MakeArchive(c.entries);
        std::string error;
        tv::packages::ExtractLimits limits;
        // This is the name the "marker" case is refused for. The good archive further down is
        // extracted without passing any limits.
        limits.reserved = ".tavorin-package";
        EXPECT_FALSE(tv::packages::ExtractArchive(archive, dir, error, limits));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(base + "/evil"));
        EXPECT_FALSE(fs::exists("/tmp/tavorin-evil"));
        // Every case starts with an empty folder, so that what one archive left behind cannot make
        // the next one fail for the wrong reason.
        fs::remove_all(dir);
    }

    // What a package holds comes out as it went in.
    const std::string archive = base + "/good.tar.gz";
    // A leading "./" is harmless and must be accepted: the file comes out as manifest.json
    // directly in the folder.
    std::ofstream(archive, std::ios::binary) << pkgtest::MakeArchive(
        {{"./manifest.json", 'f', "{}"}, {"images/", 'd', ""}, {"images/a.svg", 'f', "<svg/>"}});
    fs::create_directories(base + "/good");
    std::string error;
    ASSERT_TRUE(tv::packages::ExtractArchive(archive, base + "/good", error)) << error;
    std::ifstream in(base + "/good/images/a.svg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<svg/>");
    EXPECT_TRUE(fs::exists(base + "/good/manifest.json"));

    // Not an archive at all.
    std::ofstream(base + "/junk", std::ios::binary) << "not a tar";
    EXPECT_FALSE(tv::packages::ExtractArchive(base + "/junk", base + "/good", error));
    fs::remove_all(base);
}

TEST(PackageDownload, TileShowsSizeThenAMonotoneBarAndInstallsTheVerifiedPackage) {
    PackageFixture f;
    const std::string archive = pkgtest::DragonTigerArchive();
    f.EnterLobby();
    // Before anything is known the game cannot be opened.
    EXPECT_TRUE(f.Active("Tile_DragonTiger/DownloadScene"));
    EXPECT_FALSE(f.Active("Tile_DragonTiger/LoadScene"));
    EXPECT_FALSE(f.Active("Tile_DragonTiger/progressBarGo"));
    f.AnswerCatalog(archive);
    EXPECT_EQ(f.Text("Tile_DragonTiger/sizeTxt"), PreloadAddressable::SizeText(archive.size()));
    EXPECT_EQ(f.Tile()->downloadSize, static_cast<int64_t>(archive.size()));
    // Entering the lobby asks for the list once, and answering it does not lead to a second
    // request.
    EXPECT_EQ(std::count(f.http.urls.begin(), f.http.urls.end(), "http://127.0.0.1:3000/packages/catalog.json"), 1);

    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    EXPECT_TRUE(DownloadFlagManager::Instance->IsInDownloading("dragon_tiger"));
    ASSERT_NE(f.Transfer(), nullptr);
    EXPECT_TRUE(f.Active("Tile_DragonTiger/progressBarGo"));
    float last = f.Fill();
    // Stream takes the total reached so far, not the size of the next piece, and delivers what
    // lies between the last total and this one.
    for (size_t upto : {archive.size() / 4, archive.size() / 2, archive.size() * 3 / 4}) {
        f.Stream(archive, upto);
        f.Frame();
        // The same fraction feeds the expected text and the bar. The text is compared exactly, the
        // bar within float rounding.
        const float p = static_cast<float>(upto) / archive.size();
        EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), PreloadAddressable::DownloadingText(p));
        EXPECT_GE(f.Fill(), last);
        last = f.Fill();
        EXPECT_FLOAT_EQ(last, p);
        // However far the transfer has got, the package does not count as installed before all of
        // it has arrived and been verified.
        EXPECT_FALSE(f.store->IsInstalled("dragon_tiger"));
    }
    // Delivers the last quarter only: the fixture remembers how much this transfer has already
    // written.
    f.Deliver(archive);
    f.Frame();
    EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Completed dragon_tiger");
    EXPECT_EQ(f.Fill(), 1.f);
    EXPECT_FALSE(f.Active("Tile_DragonTiger/progressBarGo"));
    EXPECT_FALSE(f.Active("Tile_DragonTiger/DownloadScene"));
    EXPECT_TRUE(f.Active("Tile_DragonTiger/LoadScene"));
    EXPECT_EQ(f.Text("Tile_DragonTiger/sizeTxt"), "");
    EXPECT_TRUE(f.ToastOpen());
    EXPECT_EQ(f.ToastHeader(), "Success..!");
    EXPECT_EQ(f.ToastMsg(), "Game is successfully downloaded..!");
    // Success takes the key off the list again, which is what ends the download for other tiles.
    EXPECT_TRUE(DownloadFlagManager::Instance->assetLableName.empty());

    // Installed: the scene's asset names reach the package folder, and the
    // size query now says nothing is left.
    EXPECT_TRUE(f.store->IsCurrent("dragon_tiger"));
    // The base folder is one that should not exist, to show that a package name is resolved in the
    // cache folder and does not use the base at all.
    const std::string table = tv::AssetFilePath("/nowhere", "images", tv::PackageAsset("dragon_tiger", "table.svg"));
    EXPECT_EQ(table, f.cache + "/dragon_tiger/images/table.svg");
    EXPECT_TRUE(fs::exists(table));
    // A sound is named without its extension, and the path comes back without it too, so the test
    // adds ".ogg".
    EXPECT_TRUE(fs::exists(tv::AssetFilePath("/nowhere", "sounds", "pkg:dragon_tiger/dt_sfx_3") + ".ogg"));
    EXPECT_EQ(tv::AssetFilePath("/base", "images", "lobby/tile.svg"), "/base/lobby/tile.svg");
    // A package that is not installed gives an empty path, and so does a name that climbs out of
    // an installed one. Callers have to expect an empty result.
    EXPECT_EQ(tv::AssetFilePath("/base", "images", "pkg:roulette/wheel.svg"), "");
    EXPECT_EQ(tv::AssetFilePath("/base", "images", "pkg:dragon_tiger/../../etc/passwd"), "");
    // The unfinished file is named by key and hash, and it is gone once the package is installed.
    EXPECT_FALSE(fs::exists(f.cache + "/.partial/dragon_tiger-" + pkgtest::Sha256(archive) + ".part"));

    // The tap opens the loading panel and stops the music at once; the scene itself changes in the
    // next frame.
    f.Tap(f.Find("Tile_DragonTiger/LoadScene"));
    EXPECT_TRUE(f.Find("loadingPanel")->IsOpen());
    EXPECT_FALSE(SoundManager::Inst->BGAudio->isPlaying());
    f.Frame();
    EXPECT_EQ(f.Scene(), "DragonTiger");

    // Back in the lobby the tile knows at once.
    f.EnterLobby();
    EXPECT_TRUE(f.Active("Tile_DragonTiger/LoadScene"));
    // A tile built with the package already there says "Completed" without the key, unlike the
    // tile that has just finished a download.
    EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Completed");
    EXPECT_EQ(f.Tile()->downloadSize, 0);
}

TEST(PackageDownload, CutAndTamperedTransfersInstallNothingAndCanBeStartedAgain) {
    const std::string archive = pkgtest::DragonTigerArchive();
    {
        // The inner scope destroys this fixture before the next one is built. Both set the cache
        // folder through packages::SetCacheDir, and the destructor clears it.
        PackageFixture f;
        f.EnterLobby();
        f.AnswerCatalog(archive);
        f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));

        // Cut half-way: the player is told, the tile offers the download
        // again, nothing counts as present.
        const size_t half = archive.size() / 2;
        f.Stream(archive, half);
        f.Frame();
        f.End("Recv failure: Connection reset by peer");
        f.Frame();
        // Nothing may be installed or left in staging, but the partial file may stay: the retry
        // below resumes from it.
        f.ExpectNothingInstalled();
        f.ExpectDownloadFailedAlert();
        EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Download");
        EXPECT_TRUE(f.Active("Tile_DragonTiger/DownloadScene"));
        EXPECT_FALSE(f.Active("Tile_DragonTiger/LoadScene"));
        EXPECT_FALSE(f.Active("Tile_DragonTiger/progressBarGo"));
        EXPECT_FALSE(DownloadFlagManager::Instance->IsInDownloading("dragon_tiger"));

        // Started again it asks for the list anew, then only for the rest.
        f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
        f.AnswerCatalog(archive);
        ASSERT_NE(f.Transfer(), nullptr);
        // The second transfer begins at the byte where the first was cut. The fixture then appends
        // just the rest, so the install also proves that both parts together give the listed hash.
        EXPECT_EQ(f.Transfer()->req.resumeFrom, static_cast<int64_t>(half));
        f.Deliver(archive);
        f.Frame();
        EXPECT_TRUE(f.store->IsCurrent("dragon_tiger"));
        EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Completed dragon_tiger");
    }

    // Bytes that do not match the listed hash install nothing.
    PackageFixture g;
    g.EnterLobby();
    // Sixty-four hex digits have the form of a SHA-256 but are not this archive's, so the transfer
    // itself succeeds and the hash check has to stop the install.
    g.AnswerCatalog(archive, std::string(64, 'a'));
    g.Tap(g.Find("Tile_DragonTiger/DownloadScene"));
    g.Deliver(archive);
    g.Frame();
    g.ExpectNothingInstalled();
    EXPECT_TRUE(g.Active("Tile_DragonTiger/DownloadScene"));
    EXPECT_FALSE(g.Active("Tile_DragonTiger/LoadScene"));
    // The bad bytes are not resumed from, and the list is asked for again.
    g.Tap(g.Find("Tile_DragonTiger/DownloadScene"));
    g.AnswerCatalog(archive);
    ASSERT_NE(g.Transfer(), nullptr);
    // After a mismatch the download starts from byte 0, since appending to wrong bytes could not
    // lead to the right hash.
    EXPECT_EQ(g.Transfer()->req.resumeFrom, 0);
    g.Deliver(archive);
    g.Frame();
    EXPECT_TRUE(g.store->IsCurrent("dragon_tiger"));
}

// A failed download says so, puts the tile back to what the player can do,
// and a retry asks the server for its package list again: the list it had
// may be the stale part.
TEST(PackageDownload, AFailureAlertsResetsTheTileAndTheRetryAsksForTheListAgain) {
    const std::string archive = pkgtest::DragonTigerArchive();
    std::string climb = "images";
    // The first ".." only cancels "images"; the other 39 climb. Steps beyond the root stay at the
    // root, so the number has to be large enough but need not fit the folder's depth.
    for (int i = 0; i < 40; ++i) climb += "/..";
    const std::string refused = pkgtest::MakeArchive({{climb + "/tmp/tavorin-refused", 'f', "x"}});
    struct Case {
        const char* what;
        std::string listed;  // the archive the first list describes
        std::string served;  // what the server then sends
    };
    // In the first case the list gives size and hash of half the archive while the server sends
    // all of it, so more bytes arrive than were announced. In the second, list and bytes agree, so
    // the hash check passes and the extraction is what refuses.
    const Case cases[] = {
        {"an archive larger than listed", archive.substr(0, archive.size() / 2), archive},
        {"an archive refused on unpacking", refused, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageFixture f;
        f.EnterLobby();
        f.AnswerCatalog(c.listed);
        f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
        f.Stream(c.served, c.served.size());
        // The progress callback may already have cancelled the request, as it can when too many
        // bytes arrive. Then there is no transfer left to end.
        if (f.Transfer()) f.End();
        f.Frame();
        f.ExpectNothingInstalled();
        f.ExpectDownloadFailedAlert();
        EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Download");
        EXPECT_EQ(f.Fill(), 0.f);
        EXPECT_FALSE(f.Active("Tile_DragonTiger/progressBarGo"));
        EXPECT_TRUE(f.Active("Tile_DragonTiger/DownloadScene"));
        EXPECT_FALSE(f.Active("Tile_DragonTiger/LoadScene"));

        // The server has put its packages right; the retry sees that.
        const int asked = f.CatalogAsks();
        // The count was taken after the failure, so the check below shows that this tap alone asks
        // for the list, exactly once.
        f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
        EXPECT_EQ(f.CatalogAsks(), asked + 1);
        f.AnswerCatalog(archive);
        f.Deliver(archive);
        f.Frame();
        EXPECT_TRUE(f.store->IsCurrent("dragon_tiger"));
        EXPECT_TRUE(f.Active("Tile_DragonTiger/LoadScene"));
    }
}

TEST(PackageDownload, AFailedUpdateLeavesTheInstalledCopyPlayable) {
    const std::string v1 = pkgtest::DragonTigerArchive();
    // A different content gives a different hash, which is what makes the installed copy out of
    // date.
    const std::string v2 = pkgtest::MakeArchive({{"manifest.json", 'f', R"({"key":"dragon_tiger","v":2})"}});
    PackageFixture f;
    f.EnterLobby();
    f.AnswerCatalog(v1);
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    f.Deliver(v1);
    f.Frame();
    ASSERT_TRUE(f.store->IsCurrent("dragon_tiger"));

    // The server publishes a new version; the lobby offers it.
    Json listing = {{"packages",
                     {{"dragon_tiger",
                       {{"url", "http://127.0.0.1:3000/packages/dragon_tiger-2.tar.gz"},
                        {"size", v2.size()},
                        {"sha256", pkgtest::Sha256(v2)},
                        {"scene", "DragonTiger"}}}}}};
    // The new list goes straight into the store. Leaving for the login and coming back builds the
    // tile anew, so that it compares the installed copy with this list.
    ASSERT_TRUE(f.store->SetCatalog(listing.dump()));
    f.Goto("Login");
    f.EnterLobby();
    ASSERT_TRUE(f.Active("Tile_DragonTiger/DownloadScene"));
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    f.Stream(v2, v2.size() / 3);
    f.Frame();
    f.End("Recv failure: Connection reset by peer");
    f.Frame();
    f.ExpectDownloadFailedAlert();
    EXPECT_FALSE(f.Active("Tile_DragonTiger/progressBarGo"));
    // Unlike after a failed first download, the tile goes back to opening the game, because the
    // old copy is still complete. The update only replaces it once it has succeeded.
    EXPECT_FALSE(f.Active("Tile_DragonTiger/DownloadScene"));
    ASSERT_TRUE(f.Active("Tile_DragonTiger/LoadScene"));
    f.Tap(f.Find("Tile_DragonTiger/LoadScene"));
    f.Frame();
    EXPECT_EQ(f.Scene(), "DragonTiger");
}

TEST(PackageDownload, AnArchiveThatClimbsOutIsRefusedWithItsHashCorrect) {
    PackageFixture f;
    // Enough steps up to reach the root from any cache folder.
    std::string climb = "images";
    for (int i = 0; i < 40; ++i) climb += "/..";
    const std::string outside = fs::temp_directory_path().string() + "/tavorin-climbed-out";
    // A file left by an earlier run would make the check at the end fail for the wrong reason.
    fs::remove(outside);
    // A harmless entry comes first, so the refusal comes with the archive partly read; staging
    // must still end up empty. `outside` begins with a slash and so continues the climbing path.
    // The catalogue hashes this very archive, which leaves the refusal to the extraction.
    const std::string archive =
        pkgtest::MakeArchive({{"images/table.svg", 'f', "<svg/>"}, {climb + outside, 'f', "gotcha"}});
    f.EnterLobby();
    f.AnswerCatalog(archive);
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    f.Deliver(archive);
    f.Frame();
    f.ExpectNothingInstalled();
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(f.Active("Tile_DragonTiger/LoadScene"));
}

TEST(PackageDownload, ATileCreatedDuringADownloadShowsTheBarAtOnceAndSharesIt) {
    PackageFixture f;
    const std::string archive = pkgtest::DragonTigerArchive();
    f.EnterLobby();
    f.AnswerCatalog(archive);
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    // Multiplied before dividing, so the whole-number division loses less than one byte.
    f.Stream(archive, archive.size() * 3 / 10);
    f.Frame();

    // The lobby is built anew while the transfer runs.
    f.Goto("Login");
    f.EnterLobby();
    EXPECT_TRUE(f.Active("Tile_DragonTiger/progressBarGo"));
    EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"),
              PreloadAddressable::DownloadingText(static_cast<float>(archive.size() * 3 / 10) / archive.size()));
    int transfers = 0;
    for (const auto& u : f.http.urls) transfers += u.find(".tar.gz") != std::string::npos;
    // The list of requested addresses keeps growing through the test, so a count of 1 shows that
    // the new tile joined the running transfer and did not start its own.
    EXPECT_EQ(transfers, 1);
    f.Deliver(archive);
    f.Frame();
    EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Completed dragon_tiger");
    EXPECT_TRUE(DownloadFlagManager::Instance->assetLableName.empty());
}

TEST(PackageDownload, WithoutNetworkTheLobbyAlertsAndALostNetworkEmptiesTheBar) {
    PackageFixture f;
    const std::string archive = pkgtest::DragonTigerArchive();
    f.EnterLobby();
    f.AnswerCatalog(archive);
    // Without network the tap ends before anything starts: no transfer, and no key on the download
    // list.
    f.device.reachable = false;
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    EXPECT_EQ(f.Transfer(), nullptr);
    EXPECT_TRUE(DownloadFlagManager::Instance->assetLableName.empty());
    f.Advance(0.4);
    EXPECT_TRUE(f.Find("alertPopup")->IsOpen());
    EXPECT_EQ(f.Text("alertPopupMsg"), "Please check internet connection..!");
    f.Tap(f.Find("CLOSE_ALERT"));
    f.Advance(0.4);
    EXPECT_FALSE(f.Find("alertPopup")->IsOpen());

    f.device.reachable = true;
    // No new catalogue answer is needed here. The offline tap started no download, so the list
    // from before is still used, unlike after a failed transfer.
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    f.Stream(archive, archive.size() / 2);
    f.Frame();
    // The network goes before the transfer ends, so the failure is met with the device already
    // offline. This is a different path from a cut with the network still up, which takes the key
    // off the list.
    f.device.reachable = false;
    f.End("Could not resolve host");
    f.Frame();
    f.Advance(0.4);
    EXPECT_TRUE(f.Find("alertPopup")->IsOpen());
    EXPECT_EQ(f.Text("Tile_DragonTiger/progressText"), "Download");
    EXPECT_EQ(f.Fill(), 0.f);
    // Left listed until a download completes.
    EXPECT_TRUE(DownloadFlagManager::Instance->IsInDownloading("dragon_tiger"));
    f.ExpectNothingInstalled();
}

TEST(PackageDownload, ARejoinIntoAMissingPackageFetchesItThenEntersTheGame) {
    PackageFixture f;
    const std::string archive = pkgtest::DragonTigerArchive();
    // Both values have to be set before the lobby is entered, as no tap follows that could start
    // the download.
    f.gs->Rejoin = true;
    f.gs->GameType = "dragon_tiger";
    f.EnterLobby();
    // The player stays in the lobby while the package is missing; answering the list is then
    // enough to start the transfer.
    EXPECT_EQ(f.Scene(), "Dashboard");
    f.AnswerCatalog(archive);
    ASSERT_NE(f.Transfer(), nullptr);
    f.Deliver(archive);
    f.Frame();
    // The game is expected after two frames, one more than the tests that only look at the tile
    // after a delivery.
    f.Frame();
    EXPECT_EQ(f.Scene(), "DragonTiger");
}

}  // namespace

namespace {

TEST(AddressableAssets, StartPutsTheReferencedObjectAtTheSceneRootOnlyWhenItsPackageIsHere) {
    PackageFixture f;
    // Registers the maker under the name that assetRef uses below; the manager gets its object
    // through this name.
    packages::RegisterObject("DT_Banner", [](tv::Node& parent) {
        tv::Node* n = parent.Add("DT_Banner");
        n->Img().sprite = tv::PackageAsset("dragon_tiger", "table.svg");
        return n;
    });
    f.EnterLobby();
    // Sets assetRef before the frame in which the manager acts on it. The holder sits below
    // "Games", so an object placed at the scene root can be told from one placed beside its
    // manager.
    auto place = [&](const std::string& holder) {
        auto* m = f.rt->scenes.ActiveRoot()->Add("Games")->Add(holder)->AddBehaviour<AddressableAssetsManager>();
        m->assetRef = {"dragon_tiger", "DT_Banner"};
        f.Frame();
        return m;
    };
    // With the package missing no object is made, and the instance stays null.
    EXPECT_EQ(place("Before")->instance, nullptr);

    const std::string archive = pkgtest::DragonTigerArchive();
    f.AnswerCatalog(archive);
    f.Tap(f.Find("Tile_DragonTiger/DownloadScene"));
    f.Deliver(archive);
    f.Frame();
    // A new holder is used because the first one has already had its start without the package.
    AddressableAssetsManager* m = place("After");
    ASSERT_NE(m->instance, nullptr);
    EXPECT_EQ(m->instance->parent, f.rt->scenes.ActiveRoot());
}

}  // namespace
