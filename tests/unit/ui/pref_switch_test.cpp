/*
 * Checks the music and sound switches: how a stored value, a picture and the player's mute state
 * are kept in step. A policy supplies the value for missing entries and the callbacks, and here it
 * records each callback in order. Toggle is the press, with a click; Apply shows the stored state
 * at a start, without one. The tests compare the recorded events, the prefs and the sprite names.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using uitest::UiFixture;

// A policy that writes down what happens, in order: the click (with the
// stored value it found) and each mute.
struct Recorder {
    std::vector<std::string> events;
    // The callbacks capture this, so the Recorder must stay in place for as long as the policy is
    // used. The click reads the store when it is called, which reveals whether the new value was
    // already written.
    ui::SoundPolicy Policy(int whenMissing) {
        return {whenMissing,
                [this] { events.push_back("click sound=" + std::to_string(tv::PrefStore().GetInt("sound", -1))); },
                [this](ui::SoundKey k, bool muted) {
                    events.push_back(std::string(ui::PrefKey(k)) + (muted ? " muted" : " unmuted"));
                }};
    }
};

// The image pointers are set only in Build, so it must run before Toggle or Apply.
struct SwitchScene {
    ui::PrefSwitch music, sound;
    void Build(tv::Node& root) {
        music = {ui::SoundKey::Music, ui::Picture(&root, "IMG_MUSIC", {-100, 0}, {110, 56}, ""), "m_on", "m_off"};
        sound = {ui::SoundKey::Sound, ui::Picture(&root, "IMG_SOUND", {100, 0}, {110, 56}, ""), "s_on", "s_off"};
    }
};

TEST(PrefSwitch, TheClickComesBeforeTheSwitchAndOnlyExactlyOneIsOn) {
    UiFixture f;
    SwitchScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    Recorder r;
    const ui::SoundPolicy policy = r.Policy(1);
    f.prefs.SetInt("sound", 1);

    // The click finds the old value 1, so it comes before the write and the mute. Switching off is
    // therefore audible and switching on is not.
    s.sound.Toggle(policy);
    EXPECT_EQ(r.events, (std::vector<std::string>{"click sound=1", "sound muted"}));  // still heard
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 0);
    EXPECT_EQ(s.sound.image->image->sprite, "s_off");

    r.events.clear();
    s.sound.Toggle(policy);
    EXPECT_EQ(r.events, (std::vector<std::string>{"click sound=0", "sound unmuted"}));  // not heard
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 1);
    EXPECT_EQ(s.sound.image->image->sprite, "s_on");

    // A stored value other than 0 and 1 reads as off to a press...
    f.prefs.SetInt("music", 7);
    // 7 is not exactly 1, so the press turns music on and stores 1. At a start the same value
    // counts as on.
    s.music.Toggle(policy);
    EXPECT_EQ(f.prefs.GetInt("music", -1), 1);
    EXPECT_EQ(s.music.image->image->sprite, "m_on");
}

TEST(PrefSwitch, AtStartTheStoredStateIsShownAndTheDefaultsAreThePolicys) {
    struct Case {
        const char* what;
        int whenMissing;
        std::optional<int> music, sound;  // stored before the start
        int musicAfter, soundAfter;       // stored after it (-1: missing)
        const char *musicSprite, *soundSprite;
    };
    // Music decides whether defaults are written: when it is missing, both entries get
    // whenMissing, even over a stored sound of 0. When only sound is missing it stays unwritten,
    // and the switch shows whenMissing.
    const Case cases[] = {
        {"lobby, first start", 1, {}, {}, 1, 1, "m_on", "s_on"},
        {"table, first start", 0, {}, {}, 0, 0, "m_off", "s_off"},
        {"odd values count as on and are written back", 1, 0, 7, 0, 1, "m_off", "s_on"},
        {"only music missing rewrites both", 1, {}, 0, 1, 1, "m_on", "s_on"},
        {"a missing sound reads as the policy says", 0, 1, {}, 1, -1, "m_on", "s_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so values stored by one do not reach the next.
        UiFixture f;
        SwitchScene s;
        f.Build([&](tv::Node& root) { s.Build(root); });
        if (c.music) f.prefs.SetInt("music", *c.music);
        if (c.sound) f.prefs.SetInt("sound", *c.sound);
        Recorder r;
        const ui::SoundPolicy policy = r.Policy(c.whenMissing);
        // Defaults go in before either Apply, so a first start shows the values just written.
        ui::WriteSoundDefaults(policy);
        s.music.Apply(policy);
        s.sound.Apply(policy);
        EXPECT_EQ(f.prefs.GetInt("music", -1), c.musicAfter);
        EXPECT_EQ(f.prefs.GetInt("sound", -1), c.soundAfter);
        EXPECT_EQ(s.music.image->image->sprite, c.musicSprite);
        EXPECT_EQ(s.sound.image->image->sprite, c.soundSprite);
        // No click at a start; each player told its state once.
        ASSERT_EQ(r.events.size(), 2u);
        EXPECT_EQ(r.events[0], std::string("music ") + (c.musicSprite == std::string("m_on") ? "unmuted" : "muted"));
    }
}

TEST(PrefSwitch, AStartMayMuteMoreThanAPress) {
    UiFixture f;
    SwitchScene s;
    f.Build([&](tv::Node& root) { s.Build(root); });
    Recorder r;
    ui::SoundPolicy policy = r.Policy(1);
    // When set, this takes the place of the ordinary mute callback in Apply, while Toggle keeps
    // using the ordinary one: no plain "sound muted" appears below.
    policy.muteAtStart = [&r](ui::SoundKey k, bool muted) {
        r.events.push_back(std::string("start: ") + ui::PrefKey(k) + (muted ? " muted" : " unmuted"));
    };
    f.prefs.SetInt("sound", 0);
    s.sound.Apply(policy);
    s.sound.Toggle(policy);
    EXPECT_EQ(r.events, (std::vector<std::string>{"start: sound muted", "click sound=0", "sound unmuted"}));
}

}  // namespace
