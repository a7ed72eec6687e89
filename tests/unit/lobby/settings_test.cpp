/*
 * Drives the lobby's settings panel, the sound manager behind it, log-out, the outside links and
 * the exit question in a simulated lobby. A test seeds the preferences before EnterLobby where
 * start-up behaviour matters, then taps nodes by name and advances time until the panel's
 * animation has ended. Outcomes are read from the stored preferences, marker position, sprites,
 * label texts and audio players. Settings::Inst and SoundManager::Inst are used after EnterLobby,
 * which brings up the scene they belong to.
 */
#include <gtest/gtest.h>

#include "lobby_fixture.h"
#include <map>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/input/events.h"

namespace {

using lobbytest::LobbyFixture;

// The marker has no index of its own to query, so tests compare its position with that of a
// language's image.
tv::Node* Marker() { return Settings::Inst->GreenSelection; }

// Tapping starts an opening animation; 0.35 s is enough for the panel to reach scale 1, so buttons
// can be tapped afterwards.
void OpenSettings(LobbyFixture& f) {
    f.Tap(f.Find("OPEN_SETTING"));
    f.Advance(0.35);
}

TEST(SettingsStart, FirstStartWritesDefaultsAndSelectsEnglish) {
    LobbyFixture f;
    // Both keys must be missing here, or the values read later would not prove that entering the
    // lobby wrote them.
    ASSERT_FALSE(f.prefs.HasKey("LNG"));
    ASSERT_FALSE(f.prefs.HasKey("music"));
    f.EnterLobby();
    // The fallback -1 differs from each expected value, so a key that was never written fails the
    // test instead of passing by its default.
    EXPECT_EQ(f.prefs.GetInt("LNG", -1), 0);
    EXPECT_EQ(f.prefs.GetInt("music", -1), 1);
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 1);
    EXPECT_EQ(Marker()->position, Settings::Inst->IMG_ENGLISH->position);
    EXPECT_EQ(f.Text("Settings/TxtHeader"), "Setting");
    EXPECT_EQ(f.Text("Txt_Music"), "Music");
    EXPECT_EQ(Settings::Inst->IMG_MUSIC->image->sprite, Settings::Inst->Music_ON_Sprite);
    EXPECT_EQ(Settings::Inst->IMG_SOUND->image->sprite, Settings::Inst->Sound_ON_Sprite);
    EXPECT_FALSE(SoundManager::Inst->BGAudio->mute);
    EXPECT_TRUE(SoundManager::Inst->BGAudio->isPlaying());
    EXPECT_EQ(SoundManager::Inst->BGAudio->lastPlayed, "lobby_music");
}

TEST(SettingsStart, StoredChoicesAreShownAndOddValuesCountAsOn) {
    LobbyFixture f;
    // The choices have to be in the store before EnterLobby, because sprites, mute and labels are
    // set from them on entry.
    f.prefs.SetInt("LNG", 3);
    f.prefs.SetInt("music", 0);
    f.prefs.SetInt("sound", 7);
    f.EnterLobby();
    EXPECT_EQ(Settings::Inst->IMG_MUSIC->image->sprite, Settings::Inst->Music_OF_Sprite);
    EXPECT_TRUE(SoundManager::Inst->BGAudio->mute);
    // A stored 0 survives the start, unlike the 7 below.
    EXPECT_EQ(f.prefs.GetInt("music", -1), 0);
    EXPECT_EQ(Settings::Inst->IMG_SOUND->image->sprite, Settings::Inst->Sound_ON_Sprite);
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 1);  // 7 is rewritten as 1
    EXPECT_EQ(Marker()->position, Settings::Inst->IMG_3->position);
    EXPECT_EQ(f.Text("Settings/TxtHeader"), "বিন্যাস");

    // Music switched back on starts the loop that began muted.
    Settings::Inst->Music_ON_OFF();
    EXPECT_FALSE(SoundManager::Inst->BGAudio->mute);
    EXPECT_TRUE(SoundManager::Inst->BGAudio->isPlaying());
    EXPECT_EQ(f.prefs.GetInt("music", -1), 1);
}

TEST(SettingsLanguage, ChoiceIsStoredMarkedAndLabelled) {
    LobbyFixture f;
    f.EnterLobby();
    OpenSettings(f);
    EXPECT_FLOAT_EQ(Settings::Inst->node->scale.x, 1.f);
    // The number at the end of the button's name is the index that gets stored, so _4 leads to LNG
    // 4 and the marker on IMG_MARATHI.
    f.Tap(f.Find("LanguageButton_Action_4"));
    EXPECT_EQ(f.prefs.GetInt("LNG", -1), 4);
    EXPECT_EQ(Marker()->position, Settings::Inst->IMG_MARATHI->position);
    EXPECT_EQ(f.Text("Settings/TxtHeader"), "सेटिंग");
    EXPECT_EQ(f.Text("Txt_Sound"), "आवाज");
    EXPECT_EQ(f.Text("Txt_LogOut_BTN"), "बाहेर पडणे");

    // The labels change while the panel stays open; no second opening is needed.
    f.Tap(f.Find("LanguageButton_Action_2"));
    EXPECT_EQ(f.Text("Txt_Music"), "موسیقی");

    // An index outside the table: stored, marker stays, English labels.
    tv::Vec2 at = Marker()->position;
    Settings::Inst->LanguageButton_Action(9);
    EXPECT_EQ(f.prefs.GetInt("LNG", -1), 9);
    EXPECT_EQ(Marker()->position, at);
    EXPECT_EQ(f.Text("Settings/TxtHeader"), "Setting");

    f.Tap(f.Find("CLOSE_SETTING"));
    f.Advance(0.35);
    EXPECT_FALSE(Settings::Inst->node->IsOpen());
}

// Remembers the volume each voice was last set to.
struct VolumeAudio : tv::SilentAudio {
    // Keyed by the voice number that Play returned. Play and SetVolume both write here, so an
    // entry holds the latest volume, including a later change to 0.
    std::map<int, float> volume;
    int lastVoice = 0;
    // The base class plays first because the voice number is known only from its result; the
    // inherited plays and lastClip keep counting that way.
    int Play(const std::string& clip, bool loop, float v) override {
        lastVoice = SilentAudio::Play(clip, loop, v);
        volume[lastVoice] = v;
        return lastVoice;
    }
    void SetVolume(int voice, float v) override { volume[voice] = v; }
};

TEST(SettingsSound, SwitchingSoundOffStillClicksAndNothingLaterDoes) {
    LobbyFixture f;
    VolumeAudio out;
    // The backend is exchanged before EnterLobby so that the lobby's players start on the
    // recording one.
    tv::SetAudio(&out);
    f.EnterLobby();
    SoundManager* sm = SoundManager::Inst;
    OpenSettings(f);
    // Counted after the panel is open, so a sound made by opening it does not enter the
    // comparison.
    int plays = out.plays;
    f.Tap(f.Find("Sound_ON_OFF"));
    EXPECT_EQ(out.plays, plays + 1);  // the click of the press itself...
    EXPECT_EQ(out.lastClip, "click");
    EXPECT_TRUE(sm->SFXAudio->isPlaying());
    // Switching off must not silence the voice that the same press has just started, hence a
    // volume above 0.
    EXPECT_GT(out.volume[out.lastVoice], 0.f);  // ...is heard to its end
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 0);
    EXPECT_EQ(Settings::Inst->IMG_SOUND->image->sprite, Settings::Inst->Sound_OF_Sprite);

    plays = out.plays;
    // The stored value is now 0, so neither this call nor the click of the next tap adds a play.
    sm->PlaySFX(0);
    f.Tap(f.Find("Sound_ON_OFF"));  // on again: this press is silent
    EXPECT_EQ(out.plays, plays);
    EXPECT_EQ(f.prefs.GetInt("sound", -1), 1);
    sm->PlaySFX(0);
    EXPECT_EQ(out.plays, plays + 1);

    // Only exactly 1 means on.
    f.prefs.SetInt("sound", 7);
    // Playing looks at the stored value itself: 7 silences it here, although entering the lobby
    // with 7 counts as on and rewrites it to 1.
    sm->PlaySFX(0);
    EXPECT_EQ(out.plays, plays + 1);
    // A clip that is not in the list plays nothing either.
    f.prefs.SetInt("sound", 1);
    // Sound is at 1 again, so it is the index that is refused, once above the list and once below
    // it.
    sm->PlaySFX(99);
    sm->PlaySFX(-1);
    EXPECT_EQ(out.plays, plays + 1);
    // The local backend is destroyed before the fixture, being declared after it. Leaving the
    // lobby first and then restoring the fixture's audio keeps players from reaching a dead
    // object.
    f.Goto("Login");  // the lobby's players stop on the backend they started on
    tv::SetAudio(&f.audio);
}

TEST(SettingsSound, MusicToggleAndTheMuteOfBothPlayers) {
    LobbyFixture f;
    f.EnterLobby();
    SoundManager* sm = SoundManager::Inst;
    OpenSettings(f);
    f.Tap(f.Find("Music_ON_OFF"));
    EXPECT_EQ(f.prefs.GetInt("music", -1), 0);
    EXPECT_TRUE(sm->BGAudio->mute);
    EXPECT_EQ(Settings::Inst->IMG_MUSIC->image->sprite, Settings::Inst->Music_OF_Sprite);
    int plays = f.Plays();
    sm->PlayBG(0);
    EXPECT_EQ(f.Plays(), plays);  // music is off
    // The music player is already muted by the toggle, so this call shows its effect on the
    // effects player; the call with false then clears the mute of both.
    sm->MuteUnmuteAudio(true);
    EXPECT_TRUE(sm->SFXAudio->mute);
    sm->MuteUnmuteAudio(false);
    EXPECT_FALSE(sm->SFXAudio->mute);
    EXPECT_FALSE(sm->BGAudio->mute);
}

TEST(SettingsLogOut, ErasesTheStoreClosesTheSocketAndGoesToLogin) {
    LobbyFixture f;
    f.prefs.SetString("Last_Login_User", "mobile_number");
    f.prefs.SetString("mobile", "9876543210");
    f.prefs.SetInt("LNG", 5);
    f.EnterLobby();
    OpenSettings(f);
    f.Tap(f.Find("Btn_LOG_OUT"));
    for (const char* key : {"Last_Login_User", "mobile", "LNG", "music", "sound"})
        EXPECT_FALSE(f.prefs.HasKey(key)) << key;
    EXPECT_EQ(f.sock->closes, 1);
    // The busy overlay covers the gap until the scene changes, which happens on the next frame and
    // not inside the tap.
    EXPECT_TRUE(f.Busy());
    f.Frame();
    EXPECT_EQ(f.Scene(), "Login");

    // The next lobby visit starts in English with the sound defaults.
    f.Goto("Dashboard");
    // LNG was 5 before log-out; with the key erased, the entry writes the default 0 as on a first
    // start.
    EXPECT_EQ(f.prefs.GetInt("LNG", -1), 0);
    EXPECT_EQ(f.Text("Settings/TxtHeader"), "Setting");
    EXPECT_EQ(f.prefs.GetInt("music", -1), 1);
}

TEST(SettingsLinks, OperatorPagesAndSupport) {
    LobbyFixture f;
    f.EnterLobby();
    struct Case {
        const char* button;
        const char* page;
    };
    for (const Case& c : {Case{"BTN_TERMS_CONDITION", "Terms.php"}, Case{"BTN_PRIVECY_POLICY", "privacy-policy.php"},
                          Case{"BTN_CENCEL_REFUND", "CancellationRefund.php"}, Case{"BTN_ABOUT_US", "about_us.php"}}) {
        // Opened anew in each round so that the button is tapped on an open panel, whatever the
        // previous link left behind.
        Settings::Inst->OPEN_SETTING();
        f.Advance(0.35);
        f.Tap(f.Find(c.button));
        EXPECT_EQ(f.device.lastUrl, std::string("http://127.0.0.1:3000/") + c.page);
    }
    // Cleared so that the check below cannot pass on the address left by the last page.
    f.device.lastUrl.clear();
    f.Tap(f.Find("BTN_SERVICE"));
    EXPECT_FALSE(f.device.lastUrl.empty());
}

TEST(ExitQuestion, BackKeyOpensThenClosesAndYesQuits) {
    LobbyFixture f;
    f.EnterLobby();
    tv::Node* exit = f.Find("Exit");
    // Feeds one frame holding a single Back key event, as the platform layer would.
    auto back = [&] { f.Frame({tv::InputEvent{tv::InputEvent::Kind::Back, {}, {}}}); };
    EXPECT_FALSE(exit->IsOpen());
    back();
    f.Advance(0.35);
    EXPECT_FLOAT_EQ(exit->scale.x, 1.f);
    back();
    f.Advance(0.35);
    EXPECT_FALSE(exit->IsOpen());
    back();
    f.Advance(0.35);
    // Three presses have opened, closed and reopened the question without asking to quit; that
    // takes the Yes button.
    EXPECT_FALSE(f.rt->input.quitRequested);
    f.Tap(f.Find("BTN_YES"));
    EXPECT_TRUE(f.rt->input.quitRequested);
}

}  // namespace
