/*
 * Tests the busy overlay, the toast and the picture loader against a fake clock, fake HTTP and a
 * fake device. The overlay and toast tests move time forward by hand to see which pending timer
 * closes a node after repeated or cancelled calls. The picture tests queue downloads and answer
 * them in a chosen order, then compare the texture shown on the node.
 */
#include <gtest/gtest.h>

#include "session/overlays.h"
#include "session/state.h"
#include "support/fixture.h"

namespace {

// Enough of a PNG signature for the picture decoder to accept it.
const std::string kPng("\x89PNG\r\n\x1a\n....", 12);

// The overlays are built first, then GS and Config are added beside them on the persistent root.
// The tests reach the overlays through their Inst pointers.
struct OverlayFixture : tvtest::Fixture {
    OverlayFixture() {
        overlays::Build(*rt->scenes.Persistent());
        session = rt->scenes.Persistent()->Add("Session");
        session->AddBehaviour<GS>();
        config = session->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        Frame();
    }
    tv::Node* busy() { return PreeLoader::Inst->node; }
    tv::Node* toast() { return CommenMSG::Inst->node; }
    tv::Node* session;
    Config* config;
};

// The clock reads 9.9 s at the first check and 10.1 s at the second. Had the second Show restarted
// the limit, the overlay would stay until 18 s.
TEST(BusyOverlay, SecondShowDoesNotExtendTheFirstLimit) {
    OverlayFixture f;
    PreeLoader::Inst->Show();
    EXPECT_TRUE(f.busy()->IsOpen());
    f.Advance(8);
    PreeLoader::Inst->Show();
    f.Advance(1.9);
    EXPECT_TRUE(f.busy()->IsOpen());
    f.Advance(0.2);  // 10 s after the first Show
    EXPECT_FALSE(f.busy()->IsOpen());
}

TEST(BusyOverlay, StopCancelsEveryPendingLimitAndStopsTheSpinner) {
    OverlayFixture f;
    PreeLoader::Inst->Show();
    f.Advance(0.5);
    float turned = PreeLoader::Inst->rectLoader->rotation;
    EXPECT_LT(turned, -100.f);  // 5 degrees a frame
    PreeLoader::Inst->Stop_Loader();
    f.Advance(0.5);
    EXPECT_EQ(PreeLoader::Inst->rectLoader->rotation, turned);
    // This Show comes at 1.0 s. An uncancelled first limit would fire at 10 s, inside the 9.9 s
    // wait that follows, and close the overlay early.
    PreeLoader::Inst->Show();
    f.Advance(9.9);  // the first limit was cancelled: only the new one counts
    EXPECT_TRUE(f.busy()->IsOpen());
}

TEST(Toast, SecondMessageGoesWhenTheFirstOnesTimeIsUp) {
    OverlayFixture f;
    CommenMSG::Inst->MSG("A", "first");
    f.Advance(2);
    CommenMSG::Inst->MSG("B", "second");
    EXPECT_EQ(CommenMSG::Inst->txtMsg->text->text, "second");
    // Now 3.1 s after the first message but only 1.1 s after the second. The toast closes on the
    // first one's 3 s timer, and both texts are emptied.
    f.Advance(1.1);
    EXPECT_FALSE(f.toast()->IsOpen());
    EXPECT_EQ(CommenMSG::Inst->txtHeader->text->text, "");
    EXPECT_EQ(CommenMSG::Inst->txtMsg->text->text, "");
}

TEST(Toast, OkClosesAtOnceAndThePendingCloseDoesNothingLater) {
    OverlayFixture f;
    CommenMSG::Inst->MSG("LOGIN", "bad");
    f.Tap(f.toast()->Find("BTN_OK"));
    EXPECT_FALSE(f.toast()->IsOpen());
    f.Advance(0.5);
    CommenMSG::Inst->MSG("LOGIN", "again");
    // 3.3 s after the first toast and 2.8 s after the second, so only a leftover timer of the
    // first could have closed it.
    f.Advance(2.8);  // the first toast's 3 s are over, but it was cancelled
    EXPECT_TRUE(f.toast()->IsOpen());
}

struct PictureFixture : OverlayFixture {
    PictureFixture() {
        // Two different base addresses, so the request shows which one a flag of LoadIMG selected.
        config->BaseURL = "http://127.0.0.1:3000/";
        config->S3URL = "http://files.test/";
        pic = rt->scenes.Persistent()->Add("Avatar");
        loader = pic->AddBehaviour<IMGLoader>();
    }
    tv::Node* pic;
    IMGLoader* loader;
};

TEST(PictureLoader, AddressesAndTheLastCompletedDownloadWins) {
    PictureFixture f;
    f.loader->LoadIMG("images/a.png", true, false);
    f.loader->LoadIMG("qr/b.png", false, true);
    ASSERT_EQ(f.http.urls.size(), 2u);
    EXPECT_EQ(f.http.urls[0], "http://127.0.0.1:3000/images/a.png");
    EXPECT_EQ(f.http.urls[1], "http://files.test/qr/b.png");
    // The later request finishes first; the earlier one, finishing last, wins.
    f.http.Answer("qr/b.png", 200, kPng);
    // Holds the texture of qr/b.png, to prove below that the later answer replaced it.
    tv::TextureId first = f.pic->image->texture;
    f.http.Answer("images/a.png", 200, kPng);
    EXPECT_TRUE(f.loader->isLoaded);
    EXPECT_NE(f.pic->image->texture, 0u);
    EXPECT_NE(f.pic->image->texture, first);
}

TEST(PictureLoader, FailuresKeepTheOldPictureAndDisablingStopsDownloads) {
    PictureFixture f;
    f.loader->LoadIMG("images/a.png", false, false);
    f.http.Answer("", 200, kPng);
    f.loader->LoadIMG("images/garbage.png", false, false);
    f.http.Answer("", 200, "<html>not a picture</html>");
    tv::TextureId shown = f.pic->image->texture;
    f.loader->LoadIMG("images/missing.png", false, false);
    f.http.Answer("", 404, "");
    EXPECT_EQ(f.pic->image->texture, shown);

    f.loader->LoadIMG("images/c.png", false, false);
    // Deactivating the node drops the download in flight. Activating it again does not bring the
    // request back, so a caller has to ask for the picture again.
    f.pic->SetActive(false);
    EXPECT_EQ(f.http.Pending(), 0u);  // stopped, never applied
    f.pic->SetActive(true);
    EXPECT_EQ(f.http.Pending(), 0u);  // not resumed either
    EXPECT_EQ(f.pic->image->texture, shown);

    f.device.reachable = false;  // no network: the bare path is asked for
    f.loader->LoadIMG("images/d.png", false, false);
    EXPECT_EQ(f.http.urls.back(), "images/d.png");
}

}  // namespace
