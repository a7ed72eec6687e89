// The surroundings of the flight: the result strip and the full history, the
// menu with its switches and words, the leave dialog, and the game's record.
#include <gtest/gtest.h>

#include "crash_fixture.h"
#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_manu.h"
#include "games/crash/crash_sound_manager.h"
#include "platform/audio/audio_source.h"
#include "ui/popup.h"

namespace {

using crashtest::CrashFixture;
using crashtest::Options;

// Each entry is "result|something", and the part before the bar is what the chip shows, without
// trailing zeros: "2.00|R3" gives "2", while "12.34|R0" stays "12.34". The child nodes go against
// the background's name: a chip tinted histColorGreen has its "red" child on, and one tinted
// histColorGray has its "green" child on.
TEST(CrashHistory, TheStripShowsEachResultInPlainFormTintedByItsHeight) {
    CrashFixture f;
    f.Join({{"last_win_cards", {"2.00|R3", "1.35|R2", "oops|R1", "12.34|R0"}}});
    auto* h = Crash_HistoryManager::Inst;
    EXPECT_EQ(f.Text("Hist_0/Text"), "2");
    EXPECT_EQ(f.N("Hist_0")->Img().color, h->histColorGreen);
    EXPECT_TRUE(f.N("Hist_0/red")->active());
    EXPECT_FALSE(f.N("Hist_0/green")->active());
    EXPECT_EQ(f.Text("Hist_1/Text"), "1.35");
    EXPECT_EQ(f.N("Hist_1")->Img().color, h->histColorGray);
    EXPECT_FALSE(f.N("Hist_1/red")->active());
    EXPECT_TRUE(f.N("Hist_1/green")->active());
    // A skipped entry keeps its place. The next result stays on chip 3 instead of moving up to
    // chip 2, so chip numbers match positions in the server's list.
    EXPECT_FALSE(f.Shown("Hist_2"));  // not a number: skipped
    EXPECT_EQ(f.Text("Hist_3/Text"), "12.34");
    EXPECT_FALSE(f.Shown("Hist_4"));
    // The crash brings the strip up to date.
    f.Event("CRASH_PLAN_CRASH", {{"last_win_cards", {"1.01|R4", "2.00|R3"}}});
    EXPECT_EQ(f.Text("Hist_0/Text"), "1.01");
    EXPECT_EQ(f.Text("Hist_1/Text"), "2");
    // The new list has two entries, so the chip that showed 12.34 has to go dark. Otherwise an old
    // result would stand beside the new ones.
    EXPECT_FALSE(f.Shown("Hist_3"));
    // More results than chips: the first ten show.
    Json many = Json::array();
    // Entry i reads i + 1 and a half, so the tenth chip, Hist_9, must show 10.5. The last four
    // entries have no chip.
    for (int i = 0; i < 14; ++i) many.push_back(std::to_string(1 + i) + ".5|x");
    f.Event("CRASH_PLAN_CRASH", {{"last_win_cards", many}});
    EXPECT_EQ(f.Text("Hist_9/Text"), "10.5");
}

TEST(CrashHistory, TheFullHistoryAsksTheServerAndFillsRowsOneByOne) {
    CrashFixture f;
    f.Join();
    f.Tap("Open_Full_History");
    // The tap itself sends the request. The screen opens without waiting for the answer, which
    // comes further down as an event.
    EXPECT_EQ(f.Sent("CRASH_RESULT_HISTORY").size(), 1u);
    f.Advance(0.4);
    EXPECT_TRUE(ui::IsOpen(f.N("Full_History_Screen")));
    Json eight = Json::array();
    for (const char* r : {"2.50|a", "1.20|b", "7.00|c", "1.00|d", "3.30|e", "9.90|f", "1.10|g", "4.00|h"})
        eight.push_back(r);
    // The report is a list of rows, each with its own "result" list: eight results for row 0 and a
    // single one for row 1.
    f.Event("CRASH_RESULT_HISTORY", {{"report", {{{"result", eight}}, {{"result", {"1.99|i"}}}}}});
    auto* h = Crash_HistoryManager::Inst;
    EXPECT_EQ(f.N("Crash_Hist_Annal_0/Box_0")->Img().sprite, h->normalBoxSprite);
    // Each step of 0.012 s is a little longer than the 0.01 s between two rows, so one step fills
    // one row and the order can be seen.
    f.Advance(0.012);
    EXPECT_EQ(f.N("Crash_Hist_Annal_0/Box_0")->Img().sprite, h->red_Hist_Sprite);
    EXPECT_EQ(f.N("Crash_Hist_Annal_1/Box_0")->Img().sprite, h->normalBoxSprite);  // 0.01 s later
    f.Advance(0.012);
    const char* want[] = {"red", "green", "red", "green", "red"};
    // The first five of the eight results: 2.50, 7.00 and 3.30 take the red sprite, 1.20 and 1.00
    // the green one.
    for (int k = 0; k < 5; ++k) {
        tv::Node* box = f.N("Crash_Hist_Annal_0/Box_" + std::to_string(k));
        EXPECT_EQ(box->Img().sprite, std::string(want[k]) == "red" ? h->red_Hist_Sprite : h->green_Hist_Sprite) << k;
    }
    EXPECT_EQ(f.Text("Crash_Hist_Annal_0/Box_0/Value"), "2.5x");
    // 1.99 still counts as low here, while 2.50 in row 0 is already red. Box_1 has no result and
    // keeps the normal sprite.
    EXPECT_EQ(f.N("Crash_Hist_Annal_1/Box_0")->Img().sprite, h->green_Hist_Sprite);
    EXPECT_EQ(f.N("Crash_Hist_Annal_1/Box_1")->Img().sprite, h->normalBoxSprite);
    f.Tap("Close_Full_History");
    f.Advance(0.4);
    EXPECT_FALSE(ui::IsOpen(f.N("Full_History_Screen")));
    // Closing puts the boxes back, so the next opening does not start on the results of the last
    // one.
    EXPECT_EQ(f.N("Crash_Hist_Annal_0/Box_0")->Img().sprite, h->normalBoxSprite);
    EXPECT_EQ(f.Text("Crash_Hist_Annal_0/Box_0/Value"), "");
}

TEST(CrashMenu, AFirstStartTurnsMusicAndSoundOnAndStoresThem) {
    CrashFixture f(Options{.storeSwitches = false});
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 1);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), 1);
    EXPECT_EQ(f.N("Music_ON_OFF/Toggle")->Img().sprite, ui::kToggleOn);
    auto* s = Crash_SoundManager::Inst;
    // The stored switch and the audio source have to agree: 1 goes with an unmuted source, and a
    // tap changes both at once. Music acts on BGAudio, sound on SFXAudio.
    EXPECT_FALSE(s->BGAudio->mute);
    f.Tap("Open_Manu");
    f.Tap("Music_ON_OFF");
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 0);
    EXPECT_TRUE(s->BGAudio->mute);
    f.Tap("Sound_ON_OFF");
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), 0);
    EXPECT_TRUE(s->SFXAudio->mute);
}

TEST(CrashMenu, OpeningTheOpenMenuClosesItAndItsWordsFollowTheLanguage) {
    CrashFixture f(Options{.language = 3});
    EXPECT_EQ(f.Text("Crash_Manu/Rules_Open/Txt"), "নিয়ম");
    EXPECT_EQ(f.Text("Crash_Manu/Open_Popup/Txt"), "লবি");
    EXPECT_EQ(f.Text("Txt_PlaceBet"), "বাজি ধরুন");
    EXPECT_EQ(f.Text("Txt_ClickToStart"), "শুরু করতে ক্লিক করুন");
    tv::Node* menu = f.N("Crash_Manu");
    // Taken before the menu moves, as the place it must come back to. World positions let the menu
    // be compared with SettingDestination whatever their parents are.
    const float closedX = menu->WorldPosition().x;
    f.Tap("Open_Manu");
    f.Advance(0.4);
    EXPECT_NEAR(menu->WorldPosition().x, f.N("SettingDestination")->WorldPosition().x, 0.5f);
    Crash_Manu::Inst->Open_Manu();  // open already: it closes
    f.Advance(0.4);
    EXPECT_NEAR(menu->WorldPosition().x, closedX, 0.5f);
    EXPECT_FALSE(Crash_Manu::Inst->IsMenuOpen);
}

TEST(CrashMenu, TheRulesShowFromTheirTopOnceOpen) {
    CrashFixture f;
    f.Tap("Open_Manu");
    f.Advance(0.4);
    f.Tap("Rules_Open");
    f.Advance(0.1);
    // 0.1 s after the tap the popup is still on its way, and the content must not be open yet. It
    // opens by 0.4 s.
    EXPECT_FALSE(f.N("Rules_Content")->IsOpen());
    f.Advance(0.3);
    EXPECT_TRUE(f.N("Rules_Content")->IsOpen());
    EXPECT_TRUE(ui::IsOpen(f.N("Rules_SC")));
    f.Tap("Rules_Close");
    f.Advance(0.4);
    EXPECT_FALSE(ui::IsOpen(f.N("Rules_SC")));
}

TEST(CrashExit, LeavingEmptiesTheHubFirstAndWaitsForTheServersAnswer) {
    CrashFixture f;
    f.Join();
    // Gives the hub a subscriber, so the check after BTN_YES shows that it was emptied, not that
    // it never held one.
    auto token = Crash_EventSetup::_DT_BetSelect.Subscribe([](const std::string&) {});
    ASSERT_TRUE(Crash_EventSetup::_DT_BetSelect.HasSubscribers());
    f.Tap("Open_Popup");
    f.Advance(0.4);
    EXPECT_TRUE(ui::IsOpen(f.N("Crash_Exit")));
    f.Tap("BTN_YES");
    // Checked straight after the tap, with no frame and no answer in between: the hub is emptied
    // as the request goes out.
    EXPECT_FALSE(Crash_EventSetup::_DT_BetSelect.HasSubscribers());
    EXPECT_EQ(f.Sent("CRASH_CLOSE_GAME").size(), 1u);
    EXPECT_EQ(Crash_SoundManager::Inst->SFXAudio->lastPlayed, "pkg:crash/crash_sfx_2");
    f.Frame();
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Crash");
    // An answer flagged as an error shows its toast and leaves the scene alone. The same event
    // without the flag is what loads the Dashboard, a frame later.
    f.Event("CRASH_CLOSE_GAME", Json::object(), true, "A round is still running");
    f.Frame();
    EXPECT_EQ(f.ToastHeader(), "GAME LEAVE ERROR");
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Crash");
    f.Event("CRASH_CLOSE_GAME", Json::object());
    f.Frame();
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Dashboard");
}

TEST(CrashModule, TheRecordNamesTheSceneTileAndPackageAndBindsOnlyRowsOfTheTable) {
    const modules::Scene s = crash::Module();
    EXPECT_EQ(s.name, "Crash");
    EXPECT_EQ(s.buildIndex, 5);
    EXPECT_EQ(s.gameType, "crash_game");
    EXPECT_EQ(s.packageKey, "crash");
    EXPECT_EQ(s.tile.node, "Tile_Crash");
    EXPECT_TRUE(s.showsWallet);
    // The module list is shared by the whole program. Clearing it first means UnknownEvents judges
    // the rows of this record alone, and clearing it at the end keeps the record out of later
    // tests.
    modules::Clear();
    modules::Add(s);
    EXPECT_TRUE(SocketEventReceiver::UnknownEvents().empty());
    modules::Clear();
}

}  // namespace
