#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;

// A button on the screen under the pop-up, and the pop-up with its close
// button and an OK of its own.
struct PopupScene {
    ui::Popup popup;
    int below = 0, ok = 0;
    void Build(tv::Node& root) {
        ui::OnClick(ui::Panel(&root, "Below", {0, 0}, {200, 80}, ui::kBarButton), [this] { ++below; });
        popup = ui::BuildPopup(&root, "Pop", ui::PopupSpec({600, 340}).WithClose("CLOSE_POP"));
        ui::SpriteButton(popup.panel, "OK", {0, 100}, {200, 64}, ui::kGoldButton, {"OK"}, [this] { ++ok; });
    }
};

TEST(Popup, OpensAndClosesWithTheSharedAnimationAndIsOpenWhileWider) {
    UiFixture f;
    PopupScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    tv::Node* pop = f.Find("Pop");
    ASSERT_EQ(pop, s.popup.root);
    EXPECT_EQ(f.Find("Pop/Panel"), s.popup.panel);
    EXPECT_EQ(f.Find("Pop/Panel/CLOSE_POP"), s.popup.close);
    EXPECT_FALSE(ui::IsOpen(pop));  // built closed

    ui::Open(pop);
    f.Advance(0.05);
    // easeOutExpo: most of the way after a sixth of the time, not all of it.
    EXPECT_GT(pop->scale.x, 0.5f);
    EXPECT_LT(pop->scale.x, 1.f);
    EXPECT_TRUE(ui::IsOpen(pop));
    f.Advance(0.3);
    EXPECT_FLOAT_EQ(pop->scale.x, 1.f);
    EXPECT_FLOAT_EQ(pop->scale.y, 1.f);

    ui::Close(pop);
    f.Advance(0.1);
    EXPECT_TRUE(ui::IsOpen(pop));  // still shrinking
    f.Advance(0.25);
    EXPECT_FALSE(ui::IsOpen(pop));
    EXPECT_EQ(pop->scale, (tv::Vec2{0, 0}));

    // A close while it is still opening wins, and so does a later open.
    ui::Open(pop);
    f.Advance(0.05);
    ui::Close(pop);
    f.Advance(0.4);
    EXPECT_FALSE(ui::IsOpen(pop));
    ui::Toggle(pop);
    f.Advance(0.35);
    EXPECT_TRUE(ui::IsOpen(pop));
    ui::Toggle(pop);
    f.Advance(0.35);
    EXPECT_FALSE(ui::IsOpen(pop));
}

TEST(Popup, TheDimmerTakesTapsWhileOpenAndTheCloseButtonCloses) {
    UiFixture f;
    PopupScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    tv::Node* below = f.Find("Below");
    f.Tap(below);
    EXPECT_EQ(s.below, 1);  // a closed pop-up is not in the way

    ui::Open(s.popup.root);
    f.Advance(0.35);
    f.Tap(below);  // under the panel
    EXPECT_EQ(s.below, 1);
    f.Tap(f.Find("Pop/Panel/OK"));
    EXPECT_EQ(s.ok, 1);

    f.Tap(s.popup.close);
    f.Advance(0.35);
    EXPECT_FALSE(ui::IsOpen(s.popup.root));
    f.Tap(below);
    EXPECT_EQ(s.below, 2);
}

TEST(Popup, AScreensOwnCloseHandlerReplacesTheDefault) {
    UiFixture f;
    int closes = 0;
    ui::Popup p;
    f.Build([&](tv::Node& root) {
        p = ui::BuildPopup(&root, "Pop", ui::PopupSpec({400, 300}).WithClose("X", [&] { ++closes; }));
    });
    ui::Open(p.root);
    f.Advance(0.35);
    f.Tap(p.close);
    f.Advance(0.35);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ui::IsOpen(p.root));  // the screen decides
}

TEST(Popup, WithoutTheSessionItShowsAndHidesAtOnce) {
    UiFixture f(false);
    ui::Popup p;
    f.Build([&](tv::Node& root) { p = ui::BuildPopup(&root, "Pop", ui::PopupSpec({400, 300})); });
    EXPECT_EQ(p.close, nullptr);  // no close name, no close button
    ui::Open(p.root);
    EXPECT_TRUE(ui::IsOpen(p.root));
    ui::Close(p.root);
    EXPECT_FALSE(ui::IsOpen(p.root));
    ui::Open(nullptr);  // a pop-up missing from the scene is no crash
    EXPECT_FALSE(ui::IsOpen(nullptr));
}

}  // namespace
