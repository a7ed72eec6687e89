/*
 * Checks scenes, the node tree and tap input together on a test fixture that drives time by hand.
 * A scene load is only a request until the next frame, so the tests advance the fixture before
 * looking at the active scene. The first test uses a behaviour with static counters, which outlive
 * the scene and show what happened after its nodes were destroyed.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween.h"
#include "support/fixture.h"

namespace {

// Reports its life through static members, because the object itself is gone when the test looks.
// They are not reset, so a second test using it would start from the old counts.
struct Probe : tv::Behaviour {
    static Probe* Inst;
    static int destroyed, fired;
    void Awake() override { Inst = this; }
    // The timer and the tween both end after 5 seconds, and either one would raise fired if it
    // survived the scene.
    void Start() override {
        Invoke("later", 5.0, [] { ++fired; });
        tv::Tweens().Move(node, {100, 0}, 5.f)->OnComplete([] { ++fired; });
    }
    ~Probe() override {
        ++destroyed;
        if (Inst == this) Inst = nullptr;
    }
};
Probe* Probe::Inst = nullptr;
int Probe::destroyed = 0;
int Probe::fired = 0;

TEST(SceneManager, LoadHappensBetweenFramesAndCleansTheOldScene) {
    tvtest::Fixture f;
    f.rt->scenes.Register(0, "A", [](tv::Node& root) { root.Add("Thing")->AddBehaviour<Probe>(); });
    f.rt->scenes.Register(1, "B", [](tv::Node& root) { root.Add("Other"); });
    f.rt->scenes.Persistent()->Add("Keeper");
    f.rt->scenes.Load("A");
    EXPECT_EQ(f.rt->scenes.ActiveName(), "");  // not yet: carried out at the next frame
    f.Advance(0.1);
    ASSERT_EQ(f.rt->scenes.ActiveName(), "A");
    ASSERT_NE(Probe::Inst, nullptr);
    f.rt->scenes.Load(1);
    // Ten seconds go well past both 5-second ends, so a callback left over from scene A would have
    // run by now.
    f.Advance(10);
    EXPECT_EQ(f.rt->scenes.ActiveName(), "B");
    EXPECT_EQ(Probe::Inst, nullptr);
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(Probe::fired, 0);  // neither its timer nor its tween outlived it
    EXPECT_EQ(f.rt->tweens.Count(), 0u);
    EXPECT_NE(f.rt->scenes.Find("Keeper"), nullptr);
    EXPECT_EQ(f.rt->scenes.Find("Thing"), nullptr);
}

TEST(Node, FindByNameAndByPath) {
    tv::Node root("root");
    for (const char* tile : {"Tile_DragonTiger", "Tile_Roulette", "Tile_Crash"}) {
        // Each round adds another node named Bar, so the tree has three of them. A path search has
        // to go on past the first two to reach Tile_Crash.
        tv::Node* t = root.Add("Bar")->Add(tile);
        t->Add("DownloadScene");
        t->Add("LoadScene");
    }
    tv::Node* crashLoad = root.Find("Tile_Crash/LoadScene");
    ASSERT_NE(crashLoad, nullptr);
    EXPECT_EQ(crashLoad->parent->name, "Tile_Crash");
    // With several nodes of the same name, the first one added is found.
    EXPECT_EQ(root.Find("LoadScene")->parent->name, "Tile_DragonTiger");
    EXPECT_EQ(root.Find("Tile_Crash/Missing"), nullptr);
    EXPECT_EQ(crashLoad->Path(), "Bar/Tile_Crash/LoadScene");
}

TEST(Input, TapReachesTheTopmostOpenButton) {
    tvtest::Fixture f;
    f.rt->scenes.Register(0, "S", [](tv::Node&) {});
    f.rt->scenes.Load("S");
    f.Frame();
    tv::Node* root = f.rt->scenes.ActiveRoot();
    int under = 0, over = 0;
    tv::Node* a = tv::MakeNode(root, "Under", {0, 0}, {200, 100});
    a->Btn().onClick = [&] { ++under; };
    // Under, Popup and Over share the same centre, so a tap aimed at one lands on all three and
    // the topmost decides.
    tv::Node* popup = tv::MakeNode(root, "Popup", {0, 0}, {400, 300});
    popup->Img().raycastTarget = true;
    tv::Node* b = tv::MakeNode(popup, "Over", {0, 0}, {100, 50});
    b->Btn().onClick = [&] { ++over; };

    f.Tap(a);  // the pop-up covers it
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
    popup->Hide();  // closed by scale: no longer takes input
    f.Tap(a);
    EXPECT_EQ(under, 1);
    b->Btn().interactable = false;
    popup->Show();
    f.Tap(b);  // a panel still blocks what lies below
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

}  // namespace
