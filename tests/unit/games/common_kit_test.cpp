// The common game kit under the policies of the games that are not built
// yet: what Roulette, Crash and Slots set differently from Dragon Tiger.
#include <gtest/gtest.h>

#include "games/common/countdown.h"
#include "games/common/leave_dialog.h"
#include "games/common/menu.h"
#include "kit_fixture.h"

namespace {

using kittest::KitFixture;
using kittest::Options;

// Builds small scenes around one kit behaviour at a time (menu, countdown, leave dialog, sound
// manager) and checks how policy values change what it does. The KitFixture constructor runs the
// builder, loads the scene and steps a frame, so start-up work is done before the first assertion.
// From there the tests call the behaviour directly and move the clock with Advance. MenuScene's
// builder keeps `this` and fills `menu` during the load, so a MenuScene must be declared before
// its fixture and must not move while the fixture lives.
struct MenuScene {
    gamekit::Menu* menu = nullptr;
    std::function<void(tv::Node&)> Build(gamekit::MenuPolicy policy) {
        return [this, policy](tv::Node& root) {
            tv::Node* source = tv::MakeNode(&root, "SettingSource", {-800, 0}, {10, 10});
            tv::MakeNode(&root, "SettingDestination", {-480, 0}, {10, 10});
            // The menu starts exactly on SettingSource, its closed place. The destination lies 320
            // to the right (-800 to -480), which is the menu's own width.
            tv::Node* n = tv::MakeNode(&root, "Menu", source->position, {320, 720});
            menu = n->AddBehaviour<gamekit::Menu>(policy);
            menu->IMG_MUSIC = n->Add("IMG_MUSIC");
            menu->IMG_SOUND = n->Add("IMG_SOUND");
            menu->Music_ON_Sprite = menu->Sound_ON_Sprite = "on";
            menu->Music_OF_Sprite = menu->Sound_OF_Sprite = "off";
        };
    }
};

TEST(GameKitMenu, StartWritesThePolicysDefaultsAndMutesTheSourcesItNames) {
    struct Case {
        const char* name;
        // The first four values after the name are inputs, the rest expectations. With `store`
        // false the run starts without stored switches, so `defaults` decides and `sound` has no
        // say: the first row passes true and still expects 0 to be stored.
        bool store, sound;
        int defaults;
        bool secondaryFollows;
        int music, storedSound;
        bool musicMuted, effectsMuted, secondaryMuted;
    };
    const Case cases[] = {
        {"first visit, silent (Dragon Tiger)", false, true, 0, false, 0, 0, true, true, false},
        {"first visit, on (Roulette, Crash, Slots)", false, true, 1, true, 1, 1, false, false, false},
        {"sound off, the secondary follows (Roulette, Crash)", true, false, 1, true, 1, 0, false, true, true},
        {"sound off, the secondary apart (Dragon Tiger, Slots)", true, false, 1, false, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gamekit::MenuPolicy policy;
        policy.switchesWhenMissing = c.defaults;
        policy.secondaryFollowsSound = c.secondaryFollows;
        MenuScene scene;
        Options o;
        o.storeSwitches = c.store;
        o.sound = c.sound;
        KitFixture f(scene.Build(policy), o);
        // The -1 fallback would come back if the key were absent, so a first visit has to write
        // its default and not merely act on it.
        EXPECT_EQ(f.prefs.GetInt(prefkey::Music, -1), c.music);
        EXPECT_EQ(f.prefs.GetInt(prefkey::Sound, -1), c.storedSound);
        EXPECT_EQ(f.sound->BGAudio->mute, c.musicMuted);
        EXPECT_EQ(f.sound->SFXAudio->mute, c.effectsMuted);
        EXPECT_EQ(f.sound->SFX_OHERS->mute, c.secondaryMuted);
        EXPECT_EQ(scene.menu->IMG_SOUND->Img().sprite, c.storedSound ? "on" : "off");
        // The switch acts on the effects only, and a menu without a click is silent.
        scene.menu->Sound_ON_OFF();
        EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), c.storedSound ? 0 : 1);
        EXPECT_EQ(f.sound->SFXAudio->mute, !c.effectsMuted);
        // In the third row the stored sound goes from 0 to 1 and the effects are heard again, yet
        // the secondary source stays muted although the policy lets it follow. Following is
        // applied at the start, not on the switch.
        EXPECT_EQ(f.sound->SFX_OHERS->mute, c.secondaryMuted);
        EXPECT_EQ(f.sound->SFXAudio->playCount, 0);
    }
}

TEST(GameKitMenu, SlidesToItsAnchorsInThePolicysTimeAndCanCloseByOpening) {
    gamekit::MenuPolicy policy;  // Crash's: opening an open menu closes it; Slots' slower slide
    policy.openAnchor = "SettingDestination";
    policy.slideSeconds = 1.0f;
    policy.closeEase = tv::Ease::OutExpo;
    policy.openToggles = true;
    MenuScene scene;
    KitFixture f(scene.Build(policy));
    tv::Node* menu = scene.menu->node;
    scene.menu->Open_Manu();
    f.Advance(0.5);
    // Half of the 1.0 s slide has passed, so a menu that jumped or used a much shorter time would
    // fail here. The next step reaches 1.05 s, a little past the end, so that frame steps cannot
    // leave the slide just short.
    EXPECT_NE(menu->WorldPosition(), f.N("SettingDestination")->WorldPosition());
    f.Advance(0.55);
    EXPECT_EQ(menu->WorldPosition(), f.N("SettingDestination")->WorldPosition());
    EXPECT_TRUE(scene.menu->IsMenuOpen);
    // The same call that opened the menu now has to send it back, because openToggles is set and
    // IsMenuOpen is true.
    scene.menu->Open_Manu();
    f.Advance(1.05);
    EXPECT_EQ(menu->WorldPosition(), f.N("SettingSource")->WorldPosition());
    EXPECT_FALSE(scene.menu->IsMenuOpen);
}

// The policy's callbacks write to `closed` and `ticked` by reference, so these locals are declared
// before the fixture that owns the countdown.
TEST(GameKitCountdown, ClosingSecondsFollowThePolicyAndAPlainCountdownOnlyCounts) {
    std::vector<float> ticked;
    int closed = 0;
    gamekit::Countdown* timer = nullptr;
    gamekit::CountdownPolicy policy;  // Roulette's betting countdown
    policy.over = "0";
    policy.closingBelow = 6;
    // The fixture fills clips sfx_0 to sfx_41, so 41 is the last valid index here.
    policy.closing = {41, true};
    policy.closed = [&] { ++closed; };
    policy.ticked = [&](float left) { ticked.push_back(left); };
    KitFixture f([&](tv::Node& root) {
        timer = root.Add("Timer")->AddBehaviour<gamekit::Countdown>(policy);
        timer->TXT_Timer_Counter = root.Add("Counter");
    });
    tv::AudioSource* secondary = f.sound->SFX_OHERS;
    timer->StartTimer(7);
    EXPECT_EQ(f.N("Counter")->Txt().text, "7");
    f.Advance(1.05);
    EXPECT_EQ(f.N("Counter")->Txt().text, "6");
    EXPECT_EQ(secondary->playCount, 0);  // 6 is not below 6
    f.Advance(1.0);
    EXPECT_EQ(secondary->lastPlayed, "sfx_41");
    f.Advance(5.0);  // 0: the closing sound is stopped, the game's closing step runs
    EXPECT_EQ(f.N("Counter")->Txt().text, "0");
    EXPECT_FALSE(secondary->isPlaying());
    EXPECT_EQ(closed, 1);
    f.Advance(1.0);
    // StartTimer(7) shows 7 but reports no tick for it; the first value is 6, one second later.
    // The list ends in two zeros, so a `ticked` callback must accept 0 more than once, while
    // `closed` has run a single time.
    EXPECT_EQ(ticked, (std::vector<float>{6, 5, 4, 3, 2, 1, 0, 0}));
    // One play covers all the values below 6: the closing sound starts once and is not started
    // again on each tick.
    EXPECT_EQ(secondary->playCount, 1);

    ticked.clear();
    // Both seconds of this run lie below closingBelow, so the closing sound would be due if the
    // false argument did not turn it off. `closed` and playCount are not reset, so their unchanged
    // 1 shows that nothing was added.
    timer->StartTimer(2, false);
    f.Advance(4.05);
    EXPECT_EQ(f.N("Counter")->Txt().text, "0");
    EXPECT_TRUE(ticked.empty());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(secondary->playCount, 1);
}

TEST(GameKitLeave, YesEmptiesTheHubSendsTheCloseAndLeavesAsThePolicySays) {
    struct Case {
        const char* name;
        gamekit::Effect click;
        bool stopMusic, lobbyAtOnce;
    };
    const Case cases[] = {
        {"Dragon Tiger", {0}, true, true},
        {"Roulette", {38}, false, true},
        {"Crash: the answer brings the lobby", {2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cleared = 0;
        gamekit::LeavePolicy policy;
        policy.click = c.click;
        policy.stopMusic = c.stopMusic;
        policy.clearHub = [&] { ++cleared; };
        policy.closeRequest = [] { return Json{{"en", "KIT_CLOSE_GAME"}, {"data", Json::object()}}; };
        policy.lobbyAtOnce = c.lobbyAtOnce;
        gamekit::LeaveDialog* dialog = nullptr;
        KitFixture f([&](tv::Node& root) { dialog = root.Add("Leave")->AddBehaviour<gamekit::LeaveDialog>(policy); });
        // Without music playing at this point, the stopMusic check further down would pass on a
        // source that had been silent all along.
        ASSERT_TRUE(f.sound->BGAudio->isPlaying());
        dialog->BTN_YES();
        EXPECT_EQ(cleared, 1);
        // Compares the whole list, so a second request or a repeated close would fail too.
        EXPECT_EQ(f.Sent(), (std::vector<std::string>{"KIT_CLOSE_GAME"}));
        EXPECT_EQ(f.sound->SFXAudio->lastPlayed, "sfx_" + std::to_string(c.click.number));
        EXPECT_EQ(f.sound->BGAudio->isPlaying(), !c.stopMusic);
        f.Advance(0.1);
        // With lobbyAtOnce false the dialog only sends its request. No answer arrives in this
        // test, so KitTable must still be active.
        EXPECT_EQ(f.rt->scenes.ActiveName(), c.lobbyAtOnce ? "Dashboard" : "KitTable");
    }
}

TEST(GameKitSound, MutingEverythingTakesTheSecondarySourceOnlyWhenThePolicySays) {
    for (bool secondary : {true, false}) {
        SCOPED_TRACE(secondary);
        Options o;
        o.audio.muteAllTakesSecondary = secondary;
        // An empty builder is allowed: the fixture skips it and the scene holds just the sound
        // manager.
        KitFixture f({}, o);
        f.sound->MuteUnmuteAudio(true);
        EXPECT_TRUE(f.sound->BGAudio->mute);
        EXPECT_TRUE(f.sound->SFXAudio->mute);
        EXPECT_EQ(f.sound->SFX_OHERS->mute, secondary);
        f.sound->MuteUnmuteAudio(false);
        // Holds for both policies: a secondary source that was muted is released, and one that was
        // left alone stays audible.
        EXPECT_FALSE(f.sound->SFX_OHERS->mute);
    }
}

}  // namespace
