/*
 * Checks a tab bar through its selected index, its callback, the scales of its panels, the
 * marker's place and the tabs' colours. A tap and a call to Select lead to the same change of
 * state, and the callback's indexes collect in a vector so that repeats and silence both show.
 * Tabs come either from BuildTabBar or from Adopt on a bar set up by hand.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;

// Three tabs with a panel each and a marker, as the shop lays them out.
struct TabScene {
    // Null until Build has run; the helpers below need it, and PanelScales also the panels.
    ui::TabBar* tabs = nullptr;
    std::vector<int> chosen;
    void Build(tv::Node& root) {
        tabs =
            ui::BuildTabBar(&root, "Tabs", {0, -200}, {600, 56},
                            {{"Deposit_BTN", "Deposit"}, {"Support_BTN", "Support"}, {"ManualPayment_BTN", "Manual"}},
                            [this](int i) { chosen.push_back(i); });
        tabs->marker = ui::Panel(tabs->node, "GreenSelection", {0, 0}, {190, 56}, ui::kSelection);
        // Panels pair with tabs by position in the list, so they must be added in the order of the
        // tabs.
        for (const char* name : {"Deposit_Box", "Support_Box", "ManualPayment_Box"})
            tabs->panels.push_back(tv::MakeNode(&root, name, {0, 60}, {600, 300}));
    }
    // A shown panel has scale 1 and a hidden one 0, so {0, 1, 0} means only the second is visible.
    std::vector<float> PanelScales() const {
        std::vector<float> out;
        for (tv::Node* p : tabs->panels) out.push_back(p->scale.x);
        return out;
    }
    // Both the caption and the top fill colour must match, so a tab restyled only in part does not
    // pass as chosen.
    bool LooksChosen(int i) const {
        tv::Node* caption = ui::CaptionOf(tabs->Tab(i));
        return caption->Txt().color == tabs->look.selectedText &&
               tabs->Tab(i)->image->color == tabs->look.selected.fill.top;
    }
};

TEST(TabBar, APressChoosesTheTabShowsItsPanelAndMovesTheMarker) {
    UiFixture f;
    TabScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    EXPECT_EQ(s.tabs->Selected(), -1);
    EXPECT_EQ(s.tabs->IndexOf("Support_BTN"), 1);
    EXPECT_EQ(s.tabs->IndexOf("nope"), -1);
    // Side by side, sharing the bar's length.
    EXPECT_LT(s.tabs->Tab(0)->position.x, s.tabs->Tab(1)->position.x);
    // The middle one of three equal tabs is centred on the bar.
    EXPECT_NEAR(s.tabs->Tab(1)->position.x, 0.f, 1e-3f);

    s.tabs->Select(0);
    EXPECT_EQ(s.chosen, (std::vector<int>{0}));

    f.Tap(f.Find("Tabs/Support_BTN"));
    EXPECT_EQ(s.tabs->Selected(), 1);
    EXPECT_EQ(s.chosen, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.PanelScales(), (std::vector<float>{0, 1, 0}));
    // Marker and tabs are children of the same bar node, so their local positions compare
    // directly.
    EXPECT_EQ(s.tabs->marker->position, s.tabs->Tab(1)->position);
    EXPECT_TRUE(s.LooksChosen(1));
    EXPECT_FALSE(s.LooksChosen(0));
    EXPECT_FALSE(s.LooksChosen(2));

    // The chosen tab pressed again asks again (the screen re-sends its request).
    f.Tap(f.Find("Tabs/Support_BTN"));
    EXPECT_EQ(s.chosen, (std::vector<int>{0, 1, 1}));
}

TEST(TabBar, QuietSelectAndIndexesWithoutATab) {
    UiFixture f;
    TabScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    // The false silences only the callback; selection and panels still change.
    s.tabs->Select(2, false);
    EXPECT_TRUE(s.chosen.empty());
    EXPECT_EQ(s.tabs->Selected(), 2);
    EXPECT_EQ(s.PanelScales(), (std::vector<float>{0, 0, 1}));

    const tv::Vec2 marker = s.tabs->marker->position;
    // 3 is one past the last tab. Either index clears the selection, hides every panel and calls
    // nobody, while the marker stays where it was, having no tab to go to.
    for (int bad : {3, -1}) {
        s.tabs->Select(bad);
        EXPECT_EQ(s.tabs->Selected(), -1);
        EXPECT_EQ(s.PanelScales(), (std::vector<float>{0, 0, 0}));
        EXPECT_EQ(s.tabs->marker->position, marker);
        EXPECT_FALSE(s.LooksChosen(2));
    }
    EXPECT_TRUE(s.chosen.empty());
}

TEST(TabBar, TabsBuiltElsewhereKeepTheirPicturesWhenNotRestyled) {
    UiFixture f;
    ui::TabBar* tabs = nullptr;
    std::vector<int> chosen;
    f.Build([&](tv::Node& root) {
        // Neither a marker nor panels are set here, so selecting has to work without them.
        tabs = tv::MakeNode(&root, "Kinds", {0, 0}, {400, 60})->AddBehaviour<ui::TabBar>();
        tabs->look.restyle = false;
        tabs->onSelect = [&](int i) { chosen.push_back(i); };
        // Adopt numbers tabs in call order, so IMG_Upi becomes 1. name[4] is the letter after
        // "IMG_": B goes left, the other right.
        for (const char* name : {"IMG_Bank", "IMG_Upi"})
            tabs->Adopt(ui::Picture(tabs->node, name, {name[4] == 'B' ? -100.f : 100.f, 0}, {180, 60}, "x.svg"));
    });
    f.Tap(f.Find("IMG_Upi"));
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    // Being chosen must leave both sprite and shape as built, since restyle is off.
    EXPECT_EQ(f.Find("IMG_Upi")->image->sprite, "x.svg");
    EXPECT_EQ(f.Find("IMG_Upi")->image->shape, tv::Shape::Sprite);
}

}  // namespace
