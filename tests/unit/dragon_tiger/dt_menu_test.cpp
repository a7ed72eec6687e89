/*
 * These tests cover what surrounds the betting: the sound switches, the translated menu and the
 * two ways a table is given up. Stored switches and the language go in through the fixture's
 * options, so they have to be set before the fixture is built. The leaving tests watch the static
 * event hub, whose listeners could otherwise outlive the scene.
 */
#include <gtest/gtest.h>

#include "dt_fixture.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_settings.h"
#include "games/dragon_tiger/dt_sound_manager.h"

namespace {

using dttest::DTFixture;
using dttest::Options;

// Adds up the listeners of five hub events. The counts cannot be negative, so a sum of 0 means
// that not one of them has a listener left.
size_t HubSubscribers() {
    return DT_EventSetup::_DT_BetSelect.Count() + DT_EventSetup::_DT_CHAAL.Count() + DT_EventSetup::_DT_LEAVE.Count() +
           DT_EventSetup::_DT_PFB_COIN_KILL.Count() + DT_EventSetup::_DT_PFB_COIN_WIN_MOVE.Count();
}

TEST(DTSound, FirstVisitWithoutSwitchesIsSilentAndShowsBothOff) {
    Options o;
    o.storeSwitches = false;
    DTFixture f(o);
    f.Frame();
    auto* s = DT_Settings::Inst;
    // The default of -1 tells a missing entry from a stored 0, so this shows that opening the
    // table wrote "off" for both switches.
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music, -1), 0);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound, -1), 0);
    EXPECT_EQ(s->IMG_MUSIC->Img().sprite, s->Music_OF_Sprite);
    EXPECT_EQ(s->IMG_SOUND->Img().sprite, s->Sound_OF_Sprite);
    EXPECT_TRUE(DT_SoundManager::Inst->BGAudio->mute);
    // Choosing a chip and running a short countdown to its end are moments that call for sound,
    // which makes the play count of 0 meaningful.
    f.Tap(f.N("Coin_100"));
    f.Join(2);
    f.Advance(2.1);
    EXPECT_EQ(f.audio.plays, 0);
}

TEST(DTSound, MusicPlaysWhenOnAndTheSwitchMutesAndStores) {
    DTFixture f;
    f.Frame();
    auto* bg = DT_SoundManager::Inst->BGAudio;
    EXPECT_EQ(bg->lastPlayed, DT_Asset("dt_music"));
    EXPECT_TRUE(bg->loop);
    EXPECT_TRUE(bg->isPlaying());
    // One tap changes three things together: the mute flag, the stored value and the picture on
    // the switch. The second tap has to bring the flag and the stored value back.
    f.Tap(f.N("Music_ON_OFF"));
    EXPECT_TRUE(bg->mute);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 0);
    EXPECT_EQ(DT_Settings::Inst->IMG_MUSIC->Img().sprite, DT_Settings::Inst->Music_OF_Sprite);
    f.Tap(f.N("Music_ON_OFF"));
    EXPECT_FALSE(bg->mute);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 1);
}

TEST(DTMenu, LabelsFollowTheLanguageAndTheMenuSlidesBetweenItsAnchors) {
    Options o;
    o.language = 3;
    DTFixture f(o);
    f.Frame();
    auto* s = DT_Settings::Inst;
    EXPECT_EQ(s->TxtM_Lobby->Txt().text, "লবি");
    EXPECT_EQ(s->TxtM_Rules->Txt().text, "নিয়ম");
    // The lobby's words: music is music, sound is sound.
    EXPECT_EQ(s->TxtM_Music->Txt().text, "সঙ্গীত");
    EXPECT_EQ(s->TxtM_Sound->Txt().text, "শব্দ");
    f.Tap(f.N("Open_Manu"));
    // The slide is over within 0.35 s. The positions are compared exactly, so it must end on its
    // anchor and not merely near it.
    f.Advance(0.35);
    EXPECT_EQ(s->node->WorldPosition(), f.N("BG_MAIN")->WorldPosition());
    f.Tap(f.N("Close_Manu"));
    f.Advance(0.35);
    EXPECT_EQ(s->node->WorldPosition(), f.N("SettingSource")->WorldPosition());
}

TEST(DTMenu, MusicAndSoundReadAsTheLobbysSwitchesInEveryLanguage) {
    struct Case {
        int language;
        const char* music;
        const char* sound;
    };
    const Case cases[] = {{0, "Music", "Sound"}, {1, "संगीत", "ध्वनि"}, {2, "موسیقی", "آواز"},
                          {3, "সঙ্গীত", "শব্দ"},   {4, "संगीत", "आवाज"}, {5, "సంగీతం", "ధ్వని"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Options o;
        o.language = c.language;
        // A new scene is opened for each language, so no label can be left from the previous round
        // of the loop.
        DTFixture f(o);
        f.Frame();
        EXPECT_EQ(f.Text("Music_ON_OFF/Txt"), c.music);
        EXPECT_EQ(f.Text("Sound_ON_OFF/Txt"), c.sound);
        // Compares with the lobby's own label table, so a changed word there fails here as well.
        EXPECT_EQ(labels::Text("Settings", "Txt_Music", c.language), c.music);
    }
}

TEST(DTLeave, YesClearsTheHubSendsCloseAndGoesToTheLobbyAtOnce) {
    DTFixture f;
    f.Join(15);
    // Puts a chip on the table, so that leaving happens in the middle of a round.
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "x"}, {"side", "tie"}, {"user_total_bet", "10"}});
    EXPECT_GT(HubSubscribers(), 0u);
    f.Tap(f.N("Exit_Game"));
    f.Advance(0.35);
    EXPECT_TRUE(f.N("DT_Exit_Popup")->IsOpen());
    // A reveal under way must not outlive the table.
    f.Event("DRAGON_TIGER_START_SPIN", {{"win_info", {{"first_card", "heart-1"}, {"second_card", "club-2"}}}});
    f.Tap(f.N("BTN_YES"));
    // Nothing is advanced after the tap: the hub must be empty and the close request sent before
    // the change of scene has run its course.
    EXPECT_EQ(HubSubscribers(), 0u);
    EXPECT_EQ(f.Sent("DRAGON_TIGER_CLOSE_GAME").size(), 1u);
    // The sound manager may be gone already or still be there; either is accepted as long as the
    // music has stopped.
    EXPECT_FALSE(DT_SoundManager::Inst && DT_SoundManager::Inst->BGAudio->isPlaying());
    f.Advance(1.0);
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Dashboard");
    EXPECT_EQ(DT_Manager::Inst, nullptr);
    // Late table events find no table and change nothing.
    f.Event("DRAGON_TIGER_BET_INFO", {{"user_id", "x"}, {"side", "tie"}, {"user_total_bet", "10"}});
    // There is nothing left to compare after these events. The test passes if they, and a second
    // of running time, get by without a table.
    f.Event("DRAGON_TIGER_START_SPIN", {{"win_info", {{"first_card", "heart-1"}}}});
    f.Advance(1.0);
}

TEST(DTLeave, ReturnFromTheBackgroundEmptiesTheHub) {
    DTFixture f;
    f.Join(15);
    ASSERT_GT(HubSubscribers(), 0u);
    // The argument false reports a return to the foreground, not a pause. It closes the socket
    // once and shows the loading overlay.
    f.handler->OnApplicationPause(false);
    EXPECT_EQ(HubSubscribers(), 0u);
    EXPECT_EQ(f.sock->closes, 1);
    EXPECT_TRUE(PreeLoader::Inst->node->IsOpen());
}

}  // namespace
