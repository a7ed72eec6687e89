// Game packages against the development server: the real client fetches the
// Dragon Tiger package from its lobby tile and opens the table drawn from it;
// the store survives a cut transfer (resuming it) and refuses a tampered one;
// the SDL backends read pictures and clips from the installed package.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/http/http.h"
#include "platform/packages/asset_path.h"
#include "platform/packages/package_store.h"
#include "platform/render/sdl_platform.h"
#include "platform/services.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// Checks `done` before the clock, so a condition that already holds needs no poll and one met by
// the last poll still counts. The transfers advance only inside http.Poll in this loop, and the 2
// ms sleep keeps it from spinning.
bool PollUntil(tv::Http& http, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        http.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Adds nothing to ClientTest; it gives these tests a suite name of their own.
struct PackagesClient : ClientTest {};

TEST_F(PackagesClient, GuestDownloadsDragonTigerFromTheLobbyAndPlaysFromThePackage) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    // Slow enough that the bar is seen moving.
    ASSERT_EQ(server.Admin("/admin/packages/throttle", {{"bytesPerSecond", 200000}}), 200);
    const std::string cache = tmp + "/cache";
    const std::string shots = FreshScreenshots({"package_downloading.png", "package_table.png"});

    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before RunClient starts. The steps check that the tile swaps its buttons: LoadScene is
    // closed before the download, DownloadScene after it.
    std::ofstream(script) << kGuestToLobby
                          << "expect-closed Tile_DragonTiger/LoadScene\n"
                             "click Tile_DragonTiger/DownloadScene\n"
                             "wait-for Tile_DragonTiger/progressBarGo\n"
                             "wait 0.5\n"
                             "screenshot " +
                                 shots +
                                 "/package_downloading.png\n"
                                 "expect-text Tile_DragonTiger/progressText \"Completed dragon_tiger\"\n"
                                 "expect-text CommenMSG/txtHeader Success..!\n"
                                 "expect-closed Tile_DragonTiger/DownloadScene\n"
                                 "click Tile_DragonTiger/LoadScene\n"
                                 "wait-scene DragonTiger 20\n"
                                 "wait 3.2\n"
                                 "screenshot " +
                                 shots + "/package_table.png\n";
    // In this test `log` receives the client's output and its own log goes to debug.log; the next
    // test has them the other way round.
    int rc = RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--cache", cache, "--log", tmp + "/debug.log"}),
                       120, log);
    EXPECT_EQ(rc, 0) << ReadAll(log) << ReadAll(tmp + "/debug.log");

    // Installed where --cache said, with the generated sounds beside the pictures.
    EXPECT_TRUE(fs::exists(cache + "/dragon_tiger/.tavorin-package"));
    EXPECT_TRUE(fs::exists(cache + "/dragon_tiger/images/table.svg"));
    // Either format counts, so the check does not depend on which one the package was made with.
    EXPECT_TRUE(fs::exists(cache + "/dragon_tiger/sounds/dt_sfx_3.ogg") ||
                fs::exists(cache + "/dragon_tiger/sounds/dt_sfx_3.wav"));
    for (const char* name : {"package_downloading.png", "package_table.png"}) {
        const std::string png = ReadAll(shots + "/" + name);
        // A drawn screen gives a PNG well over 100 KiB, while an empty one compresses to far less.
        EXPECT_GT(png.size(), 100u * 1024u) << name;
    }
}

TEST_F(PackagesClient, ACutDownloadIsToldAndTheRetryFromTheTileCompletes) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    // Breaks the transfer after 4,096 bytes, which leaves a beginning on disk for the retry to
    // build on.
    ASSERT_EQ(server.Admin("/admin/packages/cut", {{"afterBytes", 4096}}), 200);
    const std::string shots = FreshScreenshots({"package_failed.png"});
    // After the alert the tile must be back in its first state, with the text "Download" and no
    // bar, since the second click goes to the same button as the first.
    std::ofstream(script) << kGuestToLobby
                          << "click Tile_DragonTiger/DownloadScene\n"
                             "expect-open alertPopup 30\n"
                             "expect-text alertPopupMsg \"Dragon Tiger could not be downloaded. Please try again.\"\n"
                             "expect-text Tile_DragonTiger/progressText Download\n"
                             "expect-closed Tile_DragonTiger/progressBarGo\n"
                             "wait 0.5\n"
                             "screenshot " +
                                 shots +
                                 "/package_failed.png\n"
                                 "click CLOSE_ALERT\n"
                                 "expect-closed alertPopup\n"
                                 "click Tile_DragonTiger/DownloadScene\n"
                                 "expect-text Tile_DragonTiger/progressText \"Completed dragon_tiger\" 30\n"
                                 "click Tile_DragonTiger/LoadScene\n"
                                 "wait-scene DragonTiger 20\n";
    // The client's log goes to `log` here, because the test searches it for the line about
    // resuming.
    int rc = RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--cache", tmp + "/cache", "--log", log}), 120,
                       tmp + "/stderr.txt");
    const std::string text = ReadAll(log);
    EXPECT_EQ(rc, 0) << ReadAll(tmp + "/stderr.txt") << text;
    // The retry went on from where the cut left it.
    EXPECT_NE(text.find("resuming at"), std::string::npos);
    EXPECT_GT(ReadAll(shots + "/package_failed.png").size(), 100u * 1024u);
}

TEST(PackagesStore, ACutTransferResumesATamperedOneInstallsNothingAndTheBackendsReadThePackage) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-pkg-store-");
    auto http = tv::MakeCurlHttp();
    // Takes a plain pointer, so `http` keeps ownership. It is taken back at the end of the test,
    // before `http` is destroyed.
    tv::SetHttp(http.get());
    const std::string catalog = ServerUrl(server) + "packages/catalog.json";
    {
        // The catalog address comes from a function, and the block ends the store's life before
        // the HTTP client is taken away.
        tv::PackageStore store({tmp + "/cache", [&] { return catalog; }});

        // Cut while it trickles in: nothing is installed, the bytes so far stay.
        ASSERT_EQ(server.Admin("/admin/packages/throttle", {{"bytesPerSecond", 60000}}), 200);
        // The handle tells the state of one download. It advances while http is polled, so nothing
        // moves between the PollUntil calls.
        tv::PackageHandle h = store.Download("dragon_tiger");
        // Waits for more than a tenth to arrive, or for an early end, which the next check reports
        // as a failure. At 60,000 bytes per second there is time to cut the transfer in the
        // middle.
        ASSERT_TRUE(PollUntil(
            *http, [&] { return h->PercentComplete() > 0.1f || h->IsDone(); }, 30));
        ASSERT_FALSE(h->IsDone());
        ASSERT_EQ(server.Admin("/admin/packages/cut", Json::object()), 200);
        ASSERT_TRUE(PollUntil(
            *http, [&] { return h->IsDone(); }, 30));
        EXPECT_EQ(h->status(), tv::PackageDownload::Status::Failed);
        EXPECT_FALSE(store.IsInstalled("dragon_tiger"));
        EXPECT_FALSE(fs::exists(tmp + "/cache/dragon_tiger"));
        // Read after the failure, so it is the share that was kept. It is compared with the resume
        // point below.
        const float cutAt = h->PercentComplete();

        // Again at full speed: it starts where the cut left it.
        ASSERT_EQ(server.Admin("/admin/packages/throttle", {{"bytesPerSecond", 0}}), 200);
        // A failed handle is not revived: asking again gives a new one, which picks up the bytes
        // left in the same cache folder.
        h = store.Download("dragon_tiger");
        ASSERT_TRUE(PollUntil(
            *http, [&] { return h->IsDone(); }, 30));
        ASSERT_EQ(h->status(), tv::PackageDownload::Status::Succeeded) << h->error();
        const tv::PackageEntry* entry = store.Find("dragon_tiger");
        ASSERT_NE(entry, nullptr);
        EXPECT_GT(h->resumedFrom(), 0);
        // Both sides are shares of the whole: if the cut came at 0.12, the resume offset divided
        // by the size must lie between 0.11 and 0.13. The cast avoids an integer division, which
        // would give 0.
        EXPECT_NEAR(static_cast<double>(h->resumedFrom()) / entry->size, cutAt, 0.01);
        EXPECT_TRUE(store.IsCurrent("dragon_tiger"));

        // The real backends find the game's picture and clip in the package.
        tv::SetPackageRootResolver([&](const std::string& key) { return store.InstalledRoot(key); });
        {
            tv::SdlPlatform platform;
            ASSERT_TRUE(tvtest::InitHeadless(platform));
            tv::TextureId table = platform.renderer().LoadTexture(tv::PackageAsset("dragon_tiger", "table.svg"));
            ASSERT_NE(table, 0u);
            EXPECT_EQ(platform.renderer().TextureSize(table).x, 1280.f);
            // This game was not installed, so the resolver has no folder for it and the picture
            // gives texture 0.
            EXPECT_EQ(platform.renderer().LoadTexture("pkg:roulette/wheel.svg"), 0u);
            // The machine may offer no mixer; the sound checks are then skipped. Clips are named
            // without extension, which fits either sound format.
            if (platform.hasMixer()) {
                EXPECT_TRUE(platform.audio().HasClip("pkg:dragon_tiger/dt_sfx_3"));
                EXPECT_FALSE(platform.audio().HasClip("pkg:crash/dt_sfx_3"));
            }
        }
        tv::SetPackageRootResolver(nullptr);
    }
    {
        // Bytes that are not the listed ones: refused, nothing installed.
        ASSERT_EQ(server.Admin("/admin/packages/tamper", {{"key", "dragon_tiger"}}), 200);
        // A different cache folder, so the good package installed above cannot satisfy the
        // request.
        tv::PackageStore store({tmp + "/other", [&] { return catalog; }});
        tv::PackageHandle h = store.Download("dragon_tiger");
        ASSERT_TRUE(PollUntil(
            *http, [&] { return h->IsDone(); }, 30));
        EXPECT_EQ(h->status(), tv::PackageDownload::Status::Failed);
        // The reason must be the checksum: a network failure would also leave the status at Failed
        // with nothing installed.
        EXPECT_NE(h->error().find("sha256"), std::string::npos) << h->error();
        EXPECT_FALSE(store.IsInstalled("dragon_tiger"));
        EXPECT_FALSE(fs::exists(tmp + "/other/dragon_tiger"));
    }
    // Both stores are out of scope here, so none is left to use the client when it goes.
    tv::SetHttp(nullptr);
    tv::nettest::RemoveTree(tmp);
}

}  // namespace
