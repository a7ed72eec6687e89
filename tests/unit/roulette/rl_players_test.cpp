// Around the Roulette table: the seats, the recent numbers, the online users,
// the menu with its sound rules and language, and leaving.
#include <gtest/gtest.h>

#include <functional>

#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_history_manager.h"
#include "games/roulette/rl_manu.h"
#include "games/roulette/rl_online_user_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "rl_fixture.h"
#include "ui/theme.h"

namespace {

using rltest::Options;
using rltest::Player;
using rltest::RLFixture;

// Picture on the history marker at index i, where 0 holds the first number of the list.
std::string BallOf(RLFixture& f, int i) { return f.N("Roullate_Hist_Card_" + std::to_string(i))->Img().sprite; }

// The first result puts a 5 on five markers. The second brings three numbers, so it repaints
// markers 0 to 2 and leaves the 5 on marker 3.
TEST(RLHistory, NumbersShowOnGreenRedOrBlackBallsLaterMarkersKeepTheirs) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    f.Event("ROULETTE_WINNER_DECLARE",
            {{"all_winner_slots", Json::array()}, {"last_win_cards", {"5", "5", "5", "5", "5"}}});
    f.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", Json::array()}, {"last_win_cards", {"0", "19", "20"}}});
    const std::pair<const char*, const char*> want[] = {
        {"0", "ball_green.svg"}, {"19", "ball_red.svg"}, {"20", "ball_black.svg"}, {"5", "ball_red.svg"}};
    // Four markers are read for three new numbers; the fourth shows that a shorter list does not
    // blank the rest.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Text("Roullate_Hist_Card_" + std::to_string(i) + "/Txt_Hist_No"), want[i].first) << i;
        EXPECT_EQ(BallOf(f, i), RL_Asset(want[i].second)) << i;
    }
    // Every red number, and a text that is no number, by the table of the game.
    for (int n = 0; n <= 36; ++n)
        EXPECT_EQ(Roullate_History_Manager::BallOf(std::to_string(n)), n == 0 ? 0 : rl_bets::IsRed(n) ? 1 : 2) << n;
    // Text that is no number falls to the black ball instead of failing.
    EXPECT_EQ(Roullate_History_Manager::BallOf("x"), 2);
}

TEST(RLHistory, AListThatIsNoneIsLoggedAndTheResultGoesOn) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    // Created after joining, so only lines logged from here on are counted; the log goes to a
    // temporary file while this object lives.
    rltest::LogCapture log;
    int* glow = f.CountState(f.N("7_b/Glow"), "Glow_HightLight_Anim");
    // The history arrives as one string where a list belongs. It must be logged once, and the glow
    // for 7 must still play, so a bad history cannot hold up the result.
    f.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", {"7"}}, {"last_win_cards", "7,3"}});
    EXPECT_EQ(log.Count("History issue :"), 1);
    EXPECT_EQ(*glow, 1);
}

TEST(RLSeats, JoiningFillsTheSeatsAndThePanelRealUsersTakeFreeSeatsLeaversEmptyThem) {
    RLFixture f;
    // Seats fill in list order, r0 first, which leaves Player_2 as the first free one.
    f.Join("game_timer_start", 15, Json::array({Player("r0", 1500.5, true, 3), Player("r1", 99)}));
    EXPECT_EQ(f.Text("Player_0/Txt_UserName"), "Ur0");
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "1,500.50");
    EXPECT_EQ(f.Text("TxtUserName"), "Me");
    EXPECT_EQ(f.Text("TxtUserChips"), "5,000.00");
    // The false marks a real user, who takes the first free seat at once.
    f.Event("ROULETTE_JOIN_USERS", Player("p7", 700, false));
    EXPECT_EQ(f.Text("Player_2/Txt_UserName"), "Up7");
    f.Event("ROULETTE_JOIN_USERS", Player("b7", 700, true));  // robots come with the lists
    EXPECT_EQ(f.Text("Player_3/Txt_UserName"), "");
    // The leaver is found by `_id`, and both texts of the seat are emptied.
    f.Event("ROULETTE_LEAVE_USERS", {{"_id", "r0"}});
    EXPECT_EQ(f.Text("Player_0/Txt_UserName"), "");
    EXPECT_EQ(f.Text("Player_0/TxtChips"), "");
    // The round set-up refills from the list, leaving the player out.
    f.Event("ROULETTE_INIT_GAME",
            {{"timer", 3}, {"user_lists", {Player("a", 1), Player("me", 5000, false), Player("b", 2)}}});
    // The player is second in that list but takes up no seat, so b moves up to Player_1 instead of
    // leaving a gap there.
    EXPECT_EQ(f.Text("Player_0/Txt_UserName"), "Ua");
    EXPECT_EQ(f.Text("Player_1/Txt_UserName"), "Ub");
}

TEST(RLOnlineUsers, TheButtonPlaysThePayoutSoundOnTheSecondarySourceAndRowsHaveNoNumber) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    tv::AudioSource* secondary = Roullate_SoundManager::Inst->SFX_OHERS;
    // Opening the list sends a request, and the server's answer comes back under the same event
    // name to fill the rows.
    f.Tap(f.N("BTN_GROUP_LIST"));
    f.Frame();
    EXPECT_EQ(secondary->lastPlayed, RL_Asset("rl_sfx_39"));
    EXPECT_EQ(f.Sent("ROULETTE_JOINED_USER_LISTS").size(), 1u);
    f.Event("ROULETTE_JOINED_USER_LISTS", {{"user_joins",
                                            {Player("me", 5000, false), Player("a", 120.5, true, "null"),
                                             Player("b", 9, false, ""), Player("c", 1, true, 4)}}});
    f.Advance(0.3);
    auto& rows = Roullate_Online_User_Manager::Inst->UserCellList;
    // Four users come in and three rows result, because the player's own entry is skipped. Rows 0,
    // 1 and 2 are therefore a, b and c.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->FindChild("Txt_Name")->Txt().text, "Ua");
    EXPECT_EQ(rows[0]->FindChild("TXt_Chips")->Txt().text, "120.50");
    EXPECT_EQ(rows[0]->FindChild("Txt_Index"), nullptr);
    EXPECT_EQ(rows[0]->FindChild("Vip_Ring")->Img().sprite, rows[1]->FindChild("Vip_Ring")->Img().sprite)
        << "no level, \"null\" and \"\" are ring 0";
    // Level 4 must give another ring; without this check, one picture for everybody would pass the
    // comparison above.
    EXPECT_NE(rows[2]->FindChild("Vip_Ring")->Img().sprite, rows[0]->FindChild("Vip_Ring")->Img().sprite);
}

TEST(RLMenu, AFirstVisitTurnsBothSwitchesOnAndTheMusicPlays) {
    // With storeSwitches off there are no saved settings, which is how a first visit looks.
    RLFixture f(Options{.storeSwitches = false});
    auto* sound = Roullate_SoundManager::Inst;
    // The defaults are written to the preferences, not just assumed, so the next visit finds them
    // stored.
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 1);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), 1);
    EXPECT_EQ(sound->BGAudio->lastPlayed, RL_Asset("rl_music"));
    EXPECT_TRUE(sound->BGAudio->isPlaying());
    EXPECT_EQ(f.N("Music_ON_OFF/Toggle")->Img().sprite, ui::kToggleOn);
    EXPECT_EQ(f.N("Sound_ON_OFF/Toggle")->Img().sprite, ui::kToggleOn);
}

TEST(RLMenu, StoredSoundOffMutesTheSecondarySourceTheSwitchOnlyTheEffects) {
    // Both switches are stored as off before the scene opens, so this covers what is read at the
    // start as opposed to what a tap changes.
    RLFixture f(Options{.music = false, .sound = false});
    auto* sound = Roullate_SoundManager::Inst;
    EXPECT_TRUE(sound->SFXAudio->mute);
    EXPECT_TRUE(sound->SFX_OHERS->mute);
    EXPECT_TRUE(sound->BGAudio->mute);
    EXPECT_EQ(sound->BGAudio->playCount, 0) << "no music without it on";
    // Taken before the tap, so a click sounding from the switch itself would raise the count.
    const int clicks = sound->SFXAudio->playCount;
    f.Tap(f.N("Sound_ON_OFF"));
    f.Frame();
    // The tap flips the stored 0 to 1 and unmutes the effects source in the same step.
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), 1);
    EXPECT_FALSE(sound->SFXAudio->mute);
    EXPECT_TRUE(sound->SFX_OHERS->mute) << "the switch leaves the secondary source alone";
    EXPECT_EQ(sound->SFXAudio->playCount, clicks) << "no click in the menu";
    f.Tap(f.N("Music_ON_OFF"));
    f.Frame();
    EXPECT_FALSE(sound->BGAudio->mute);
    // The music was never started, since it was off on opening, and the switch only lifts the
    // mute.
    EXPECT_EQ(sound->BGAudio->playCount, 0) << "switched on, not started";
}

TEST(RLMenu, SlidesBetweenItsAnchorsAndSpeaksThePlayersLanguage) {
    // Language 3 gives the Bengali labels checked below.
    RLFixture f(Options{.language = 3});
    EXPECT_EQ(f.Text("Lobby_Open/Txt"), "লবি");
    EXPECT_EQ(f.Text("Rules_Open/Txt"), "নিয়ম");
    tv::Node* menu = f.N("Roullate_Manu");
    // Half a second is enough for the slide to finish; a shorter wait would measure the menu on
    // its way.
    f.Tap(f.N("Open_Manu"));
    f.Advance(0.5);
    // The target is another node's position and not a fixed number, so moving the anchor in the
    // layout does not break the test.
    EXPECT_NEAR(menu->WorldPosition().x, f.N("SettingDestination")->WorldPosition().x, 0.5f);
    f.Tap(f.N("Rules_Open"));
    f.Advance(0.5);
    EXPECT_TRUE(f.N("Rules_SC")->IsOpen());
    f.Tap(f.N("Rules_Close"));
    f.Advance(0.4);
    EXPECT_FALSE(f.N("Rules_SC")->IsOpen());
    f.Tap(f.N("Close_Manu"));
    f.Advance(0.5);
    // Closing returns the menu to the anchor opposite the one it opened to.
    EXPECT_NEAR(menu->WorldPosition().x, f.N("SettingSource")->WorldPosition().x, 0.5f);
}

TEST(RLLeave, YesClicksEmptiesTheHubSendsTheCloseAndGoesToTheLobbyWithTheMusicOn) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    auto* sound = Roullate_SoundManager::Inst;
    tv::Node* dialog = f.N("Roullate_Exit_Popup");
    f.Tap(f.N("Exit_Game"));
    f.Advance(0.4);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(sound->SFXAudio->lastPlayed, RL_Asset("rl_sfx_38"));
    // Remembered before the tap, so the check after it proves that leaving did not touch the
    // music.
    const bool musicOn = sound->BGAudio->isPlaying();
    f.Tap(f.N("BTN_YES"));
    // No frame has run since the tap, so the handlers must be gone and the close sent within the
    // tap itself. Handlers left behind would still be called after their scene is gone.
    EXPECT_EQ(Roullate_EventSetup::_ROULLATE_PFB_COIN_KILL.Count(), 0u);
    EXPECT_EQ(Roullate_EventSetup::_Roullate_BetSelect_SEND.Count(), 0u);
    EXPECT_EQ(f.Sent("ROULETTE_CLOSE_GAME").size(), 1u);
    EXPECT_EQ(sound->BGAudio->isPlaying(), musicOn);
    // The change of scene takes effect with this frame.
    f.Frame();
    EXPECT_EQ(tv::Scenes().ActiveName(), "Dashboard");
}

// Scripts find a node by its name: the top bar's leave button and the menu's
// lobby row are one node each, and both open the dialog.
TEST(RLLeave, TheLeaveButtonAndTheMenusLobbyRowHaveNamesOfTheirOwn) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    // A std::function is needed because the lambda calls itself. It counts the node it is given
    // and everything below it, so a second node of the same name at any depth is found.
    std::function<int(const tv::Node&, const std::string&)> count = [&](const tv::Node& n, const std::string& name) {
        int k = n.name == name;
        for (auto& c : n.children) k += count(*c, name);
        return k;
    };
    // The search starts from the parent of the manager's node, so the top bar and the menu are
    // both covered.
    tv::Node* root = f.N("Roullate_GameManager")->parent;
    EXPECT_EQ(count(*root, "Exit_Game"), 1);
    EXPECT_EQ(count(*root, "Lobby_Open"), 1);
    EXPECT_EQ(f.N("Exit_Game")->parent, root) << "the top bar's button";
    tv::Node* dialog = f.N("Roullate_Exit_Popup");
    f.Tap(f.N("Open_Manu"));
    f.Advance(0.5);
    // The lobby row is reached through the open menu and must lead to the same dialog as the top
    // bar's button.
    f.Tap(f.N("Lobby_Open"));
    f.Advance(0.4);
    EXPECT_TRUE(dialog->IsOpen());
}

TEST(RLLeave, ARefusedCloseIsShownAndARefusedBetToo) {
    RLFixture f;
    f.Join("game_timer_start", 15);
    // The true marks the reply as an error and "refused" is its message. The same event names
    // carry both requests and replies.
    f.Event("ROULETTE_PLACE_BET", Json::object(), true, "refused");
    f.Frame();
    EXPECT_NE(f.Text("CommenMSG/txtHeader").find("PLACE BET ERROR"), std::string::npos);
    f.Event("ROULETTE_CLOSE_GAME", Json::object(), true, "refused");
    f.Frame();
    EXPECT_NE(f.Text("CommenMSG/txtHeader").find("GAME LEAVE ERROR"), std::string::npos);
    // A refused close shows its message and leaves the player at the table.
    EXPECT_EQ(tv::Scenes().ActiveName(), "Roulette");
    // The same reply without the error flag does leave, so the earlier refusal has not blocked a
    // later close.
    f.Event("ROULETTE_CLOSE_GAME", Json::object());
    f.Frame();
    EXPECT_EQ(tv::Scenes().ActiveName(), "Dashboard");
}

}  // namespace
