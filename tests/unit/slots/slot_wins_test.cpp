// What the machine shows after a spin (the banner and its kinds, free
// spins, the total won), the lucky players, the menu, leaving, and server
// data that makes no sense.
#include <gtest/gtest.h>

#include "games/slots/slot_big_win.h"
#include "games/slots/slot_lucky_player.h"
#include "games/slots/slot_manu.h"
#include "games/slots/slot_sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "slot_fixture.h"

namespace {

using slottest::Best;
using slottest::Cells;
using slottest::LineWin;
using slottest::Result;
using slottest::SlotFixture;

// The two amounts add up to 300 + 1500.5 = 1800.5, which the tests expect as "1,800.50". Each win
// carries its amount as text and as a number, so a change to one needs the same change to the
// other. "bar" is the second win's symbol, which the banner test looks for in the second entry.
Json TwoLines() {
    return Json::array({LineWin(1, 3, "bell", "300.00", 300), LineWin(2, 4, "bar", "1,500.50", 1500.5)});
}

// Replaces the zero count that Result() puts in. The winner flag in "best_reward" is separate, so
// a result can carry a count without being a free-spin win.
Json WithFreeSpins(Json r, int count) {
    r["free_spin_data"] = {{"free_spin_count", count}};
    return r;
}

// Which coins show.
std::string CoinsShown() {
    // Names are joined with spaces, so two effects showing at once give, say, "simple big" and
    // fail a comparison with a single name. An empty string means that none of the four is active.
    Slot_BigWin* b = Slot_BigWin::Inst;
    std::string out;
    for (auto [n, name] : {std::pair{b->Simple_Coin_Partical_OBJ, "simple"},
                           {b->BIG_Coin_Partical_OBJ, "big"},
                           {b->Jackpot_Coin_Partical_OBJ, "jackpot"},
                           {b->FreeSpin_Coin_Partical_OBJ, "free"}})
        if (n->active()) out += std::string(out.empty() ? "" : " ") + name;
    return out;
}

TEST(SlotBanner, KindsInTheirOrderWithTitleCoinsAndSound) {
    // Each case gives the winner flags, whether the free-spin pop-up is open beforehand, and what
    // must show afterwards.
    struct Case {
        const char* what;
        Json best;
        bool freeOpenBefore;
        const char* title;  // nullptr: the title as it was
        const char* coins;
        const char* effect;
        bool freeOpenAfter;
    };
    // The flags rank big, then jackpot, then free spins, and the first one set picks title and
    // coins. The pop-up goes by the free-spin flag: without it an open pop-up closes, as in
    // "ordinary" and "jackpot". With it, a big win leaves the pop-up as it was, open or closed,
    // and only the pure free-spin win opens it.
    const Case cases[] = {
        {"ordinary", Best(false, false, false), true, nullptr, "simple", "slot_sfx_2", false},
        {"big", Best(true, false, false), true, "slots/title_big_win.svg", "big", "slot_sfx_3", false},
        {"big and free spins", Best(true, true, false), false, "slots/title_big_win.svg", "big", "slot_sfx_3", false},
        {"big and free spins, pop-up open", Best(true, true, false), true, "slots/title_big_win.svg", "big",
         "slot_sfx_3", true},
        {"jackpot", Best(false, false, true), true, "slots/title_jackpot.svg", "jackpot", "slot_sfx_3", false},
        {"big before jackpot", Best(true, false, true), false, "slots/title_big_win.svg", "big", "slot_sfx_3", false},
        {"jackpot before free spins", Best(false, true, true), false, "slots/title_jackpot.svg", "jackpot",
         "slot_sfx_3", false},
        {"free spins", Best(false, true, false), false, "slots/title_free_spins.svg", "free", "slot_sfx_3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotFixture f;
        f.Join();
        // The pop-up gets 0.4 s to open before the result arrives, so the sequence meets it fully
        // open.
        if (c.freeOpenBefore) {
            Slot_FreeSpin::Inst->OPEN_FREE_SPIN(15);
            f.Advance(0.4);
        }
        tv::Node* title = Slot_BigWin::Inst->IMG_Big_Win_Jackpot;
        // Read before the result, because an ordinary win has no title of its own and must leave
        // this picture in place.
        const std::string titleBefore = title->Img().sprite;
        // The count of 10 goes into every case, even those without the free-spin flag. This shows
        // that the flag, not the count, decides the kind of win.
        f.Event("SLOT_STOP_SPIN", WithFreeSpins(Result(Cells(), TwoLines(), c.best), 10));
        f.Advance(2.05);
        tv::Node* banner = f.N("Slot_BigWin");
        // The banner step comes at 2.0 s, 1.1 s after the symbols are set at 0.9 s. The clock now
        // stands at 2.4 s, which leaves the banner time to finish opening.
        f.Advance(0.35);
        EXPECT_TRUE(banner->IsOpen());
        EXPECT_EQ(title->Img().sprite, c.title ? c.title : titleBefore);
        // Both sides are compared as std::string, since comparing the char pointers would test
        // addresses and not the text.
        EXPECT_EQ(Slot_BigWin::Inst->BigWin_OBJ->active(), std::string(c.what) != "ordinary");
        EXPECT_EQ(CoinsShown(), c.coins);
        EXPECT_EQ(Slot_SoundManager::Inst->SFXAudio->lastPlayed, c.effect);
        EXPECT_EQ(f.N("Slot_FreeSpin")->IsOpen(), c.freeOpenAfter);
        if (std::string(c.what) == "free spins") {
            EXPECT_EQ(f.Text("Txt_FreeSpin_Count"), "10");
        }
        // Two entries of the banner's five, each with its reward and symbol.
        auto& items = Slot_BigWin::Inst->BigList_Items;
        EXPECT_TRUE(items[0]->node->IsOpen());
        EXPECT_TRUE(items[1]->node->IsOpen());
        EXPECT_FALSE(items[2]->node->IsOpen());
        EXPECT_EQ(items[1]->TxtPrice->Txt().text, "1,500.50");
        EXPECT_EQ(items[1]->IMG_Result->Img().sprite, "slots/bar.svg");
        EXPECT_EQ(f.Text("Txt_Total_Won"), "1,800.50");
        // It closes 3 s after it opened; the gate opens only then.
        EXPECT_FALSE(Slot_Manager::Inst->CLICK_ACTION);
        f.Advance(2.55);  // 4.95 s
        EXPECT_FALSE(Slot_Manager::Inst->CLICK_ACTION);
        // The banner opened at 2.0 s and so closes at 5.0 s. At 4.95 s the gate was still shut; at
        // 5.35 s it is open, and the banner, its coins and its entries are gone.
        f.Advance(0.4);
        EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
        EXPECT_FALSE(banner->IsOpen());
        EXPECT_EQ(CoinsShown(), "");
        EXPECT_FALSE(items[0]->node->IsOpen());
    }
}

// The winning lines decide whether a banner opens, while the flags only choose how it looks.
// Without a line the gate opens at the banner step, not 3 s later.
TEST(SlotBanner, NoLinesNoBannerWhateverTheFlagsAndTheTotalGrows) {
    SlotFixture f;
    f.Join();
    f.Event("SLOT_STOP_SPIN", Result(Cells(), Json::array(), Best(false, false, true)));
    f.Advance(2.05);
    EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
    EXPECT_FALSE(f.N("Slot_BigWin")->IsOpen());
    EXPECT_TRUE(Slot_BigWin::Inst->BigWin_OBJ->active());
    EXPECT_EQ(f.Text("Txt_Total_Won"), "0.00");

    // More winning lines than the banner has entries: the first five show, all count.
    Json seven = Json::array();
    // Seven wins of 0.1 make 0.70, while the five visible entries alone would make 0.50. The total
    // therefore tells whether the hidden wins were counted.
    for (int line = 1; line <= 7; ++line) seven.push_back(LineWin(line, 3, "cherry", "0.10", 0.1));
    f.Event("SLOT_STOP_SPIN", Result(Cells(), seven));
    f.Advance(2.4);
    for (auto* item : Slot_BigWin::Inst->BigList_Items) EXPECT_TRUE(item->node->IsOpen());
    EXPECT_EQ(f.Text("Txt_Total_Won"), "0.70");
    // This brings the clock to 5.4 s after the result, past the banner's close at 5.0 s, so the
    // next result meets a machine at rest.
    f.Advance(3.0);
    f.Event("SLOT_STOP_SPIN", Result(Cells(), TwoLines()));
    f.Advance(2.1);
    EXPECT_EQ(f.Text("Txt_Total_Won"), "1,801.20");
    // Adding 0.1 seven times need not give exactly 0.7 in binary, so the comparison must be one
    // that allows a few units in the last place.
    EXPECT_DOUBLE_EQ(Slot_Manager::Inst->TotalWon_Chips, 0.7 + 300 + 1500.5);
}

// Follows the pop-up over several results on one machine: a free-spin win opens it, three spins
// without a line leave it open, and a win with no flags set closes it.
TEST(SlotFreeSpins, ThePopUpStaysThroughSpinsWithoutWinsUntilAnOrdinaryWin) {
    SlotFixture f;
    f.Join();
    f.Event("SLOT_STOP_SPIN", WithFreeSpins(Result(Cells(), TwoLines(), Best(false, true, false)), 10));
    // At 5.5 s the banner has closed, so what is still open is the pop-up by itself.
    f.Advance(5.5);
    ASSERT_TRUE(f.N("Slot_FreeSpin")->IsOpen());
    EXPECT_EQ(f.Text("Txt_FreeSpin_Count"), "10");
    for (int i = 0; i < 3; ++i) {
        // Result() sends a free-spin count of 0 here, and even that must not close the pop-up.
        f.Event("SLOT_STOP_SPIN", Result(Cells()));
        f.Advance(2.3);
        EXPECT_TRUE(f.N("Slot_FreeSpin")->IsOpen()) << "spin " << i;
    }
    f.Event("SLOT_STOP_SPIN", Result(Cells(), TwoLines()));
    f.Advance(2.1);
    EXPECT_FALSE(f.N("Slot_FreeSpin")->IsOpen());
}

// Builds `n` rows with distinct names and amounts, so a row in the wrong place is noticed. Only
// the second is a jackpot. The index becomes the last digit of the minute, so `n` should stay at
// 10 or below for the time to read properly.
Json Users(int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"user_name", "P" + std::to_string(i)},
                        {"createdAt", "24 Dec 2026, 12:3" + std::to_string(i)},
                        {"amount", std::to_string(1000 * (i + 1)) + ".00"},
                        {"result_card", i == 1 ? "jackpot_winner" : "big_winner"}});
    return list;
}

TEST(SlotLuckyPlayers, TabsAskAgainAndRowsWearCrownsOnTheFirstThree) {
    SlotFixture f;
    f.Join();
    f.Tap(f.N("OPEN_History"));
    EXPECT_EQ(f.Sent("SLOT_NEW_LUCKY_USERS").size(), 1u);
    EXPECT_EQ(f.N("Img_New_History")->Img().sprite, "slots/tabs_new.svg");
    EXPECT_EQ(f.N("lbl_New")->Txt().color, Slot_LuckyPlayer::kChosen);
    EXPECT_EQ(f.N("lbl_History")->Txt().color, Slot_LuckyPlayer::kOther);
    f.Advance(0.4);
    EXPECT_TRUE(f.N("Slot_LuckyPlayer")->IsOpen());
    f.Event("SLOT_NEW_LUCKY_USERS", {{"user_list", Users(5)}});
    // The rows must be there as soon as the event is handled, with no frame in between.
    const auto& rows = Slot_LuckyPlayer::Inst->CellList();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto* r = rows[i]->GetBehaviour<Slot_PFB_BigWin_List>();
        EXPECT_EQ(r->Txt_No->Txt().text, std::to_string(i + 1));
        // Numbers count from 1 and indexes from 0: rows 0, 1 and 2 wear crowns 1, 2 and 3, and the
        // rest have theirs closed.
        EXPECT_EQ(r->IMG_Crown->IsOpen(), i < 3);
        if (i < 3) {
            EXPECT_EQ(r->IMG_Crown->Img().sprite, "slots/crown_" + std::to_string(i + 1) + ".svg");
        }
        EXPECT_EQ(r->Txt_Name->Txt().text, "P" + std::to_string(i));
        EXPECT_EQ(r->Txt_Chips->Txt().text, std::to_string(1000 * (i + 1)) + ".00");
        EXPECT_EQ(r->OBJ_BigWin->Img().sprite, i == 1 ? r->SP_Jackpot : r->SP_BigWin);
    }
    f.Tap(f.N("BTN_History_Player"));
    EXPECT_EQ(f.Sent("SLOT_LUCKY_USERS_HISTORY").size(), 1u);
    EXPECT_EQ(f.N("Img_New_History")->Img().sprite, "slots/tabs_history.svg");
    EXPECT_EQ(f.N("lbl_New")->Txt().color, Slot_LuckyPlayer::kOther);
    EXPECT_EQ(f.N("lbl_History")->Txt().color, Slot_LuckyPlayer::kChosen);
    // A refused list is told and leaves the rows; a new one replaces them.
    f.Event("SLOT_LUCKY_USERS_HISTORY", {{"user_list", Users(2)}}, true, "Try again later");
    EXPECT_EQ(CommenMSG::Inst->txtHeader->Txt().text, "LUCKY USERS HISTORY");
    EXPECT_EQ(Slot_LuckyPlayer::Inst->CellList().size(), 5u);
    // Two rows must remain. Seven would mean that the new list had been added to the five old
    // ones.
    f.Event("SLOT_LUCKY_USERS_HISTORY", {{"user_list", Users(2)}});
    f.Frame();
    EXPECT_EQ(Slot_LuckyPlayer::Inst->CellList().size(), 2u);
    f.Tap(f.N("CLOSE_History"));
    f.Advance(0.4);
    EXPECT_FALSE(f.N("Slot_LuckyPlayer")->IsOpen());
}

TEST(SlotMenu, FirstStartTurnsBothOnAndTheLabelsFollowTheLanguage) {
    slottest::Options o;
    // Without stored switches the scene has to write its own defaults, and both must be 1 by the
    // time the fixture is built.
    o.storeSwitches = false;
    // With this setting the labels are expected in Hindi, including the bet caption outside the
    // menu.
    o.language = 4;
    SlotFixture f(o);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 1);
    EXPECT_EQ(f.prefs.GetInt(prefkey::Sound), 1);
    EXPECT_EQ(Slot_Manu::Inst->TxtM_Lobby->Txt().text, "लॉबी");
    EXPECT_EQ(Slot_Manu::Inst->TxtM_Music->Txt().text, "संगीत");
    EXPECT_EQ(f.Text("Txt_Bet_Caption"), "पैज");
    // The menu slides in over a second, and the music switch mutes the music.
    f.Tap(f.N("Open_Manu"));
    f.Advance(1.1);
    EXPECT_FLOAT_EQ(f.N("Slot_Manu")->WorldPosition().x, f.N("SettingDestination")->WorldPosition().x);
    f.Tap(f.N("Music_ON_OFF"));
    // The tap must change two things: the stored switch, which outlasts the scene, and the source
    // that is playing now.
    EXPECT_EQ(f.prefs.GetInt(prefkey::Music), 0);
    EXPECT_TRUE(Slot_SoundManager::Inst->BGAudio->mute);
    // Muting everything leaves the secondary source alone.
    Slot_SoundManager::Inst->MuteUnmuteAudio(true);
    EXPECT_FALSE(Slot_SoundManager::Inst->SFX_OHERS->mute);
}

TEST(SlotLeave, YesSendsTheCloseAndGoesToTheLobbyAtOnce) {
    SlotFixture f;
    f.Join();
    f.Tap(f.N("Open_Popup"));
    f.Advance(0.4);
    EXPECT_TRUE(f.N("Slot_Exit_Popup")->IsOpen());
    f.Tap(f.N("BTN_YES"));
    EXPECT_EQ(f.Sent("SLOT_CLOSE_GAME").size(), 1u);
    // No server answer is played in. The close message is out with the tap, and one frame later
    // the lobby is the active scene.
    f.Frame();
    EXPECT_EQ(f.rt->scenes.ActiveName(), "Dashboard");
}

// Every Slots event with data that makes no sense: nothing breaks, what was
// shown stays, and the machine still plays the next proper result.
TEST(SlotServerData, MalformedDataForEveryEventLeavesTheMachineWorking) {
    // One machine takes all the rows in turn, so harm done by an early row also shows in the later
    // ones.
    SlotFixture f;
    f.Join();
    // Each row is well-formed JSON, since Json::parse has to read it; only the types, shapes or
    // sizes are wrong. The list of bells, for example, has seventeen symbols for fifteen cells.
    const struct {
        const char* en;
        const char* data;
    } cases[] = {
        {"SLOT_GAME_INFO", "null"},
        {"SLOT_GAME_INFO", R"({"bet_list":{"a":1},"user_info":"me","_id":[1]})"},
        {"SLOT_STOP_SPIN", "null"},
        {"SLOT_STOP_SPIN", "[1,2]"},
        {"SLOT_STOP_SPIN", R"({"win_line_data":"cherry","win_lines_infos":{"line":3}})"},
        {"SLOT_STOP_SPIN", R"({"win_line_data":[1,null,{},[]],"win_lines_infos":[7,"x",{"line":"three"}],
                             "best_reward":"big","free_spin_data":[]})"},
        {"SLOT_STOP_SPIN", R"({"win_line_data":["bell","bell","bell","bell","bell","bell","bell","bell","bell",
                             "bell","bell","bell","bell","bell","bell","bell","bell"],"win_lines_infos":[]})"},
        {"SLOT_START_SPIN", "7"},
        {"SLOT_PLACE_BET", R"({"msg":[]})"},
        {"SLOT_JACKPOT_AMOUNT_UPDATE", R"({"collected_jackpot_amount":{"x":1}})"},
        {"SLOT_JACKPOT_AMOUNT_UPDATE", "\"text\""},
        {"SLOT_LUCKY_PLAYER", "[]"},
        {"SLOT_NEW_LUCKY_USERS", R"({"user_list":7})"},
        {"SLOT_LUCKY_USERS_HISTORY", R"({"user_list":[1,"x",null,{"user_name":{}}]})"},
        {"UPDATED_WALLET", R"({"total_wallet":"lots"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.en) + " " + c.data);
        Json env = Json::object();
        // The envelope holds just the event name and its data, with no error flag or message.
        env["en"] = c.en;
        env["data"] = Json::parse(c.data);
        f.receiver->ReceiveData(env);
        f.Advance(2.5);
        f.Advance(3.2);  // any banner has closed
    }
    // These are the values from the fixture and Join(). The winning lines in the bad results must
    // have added nothing to the total.
    EXPECT_EQ(f.Text("Txt_Jackpot"), "50,000.00");
    EXPECT_EQ(f.Text("TxtChips"), "10,000.00");
    EXPECT_EQ(f.Text("Txt_Total_Won"), "0.00");
    EXPECT_TRUE(Slot_Manager::Inst->CLICK_ACTION);
    // Still a working machine.
    f.Tap(f.N("BTN_SPIN"));
    // A request goes out only if no row has left the gate shut or the spin lock taken.
    ASSERT_EQ(f.Sent("SLOT_START_SPIN").size(), 1u);
    f.Event("SLOT_STOP_SPIN", Result(Cells("wild"), TwoLines()));
    f.Advance(2.1);
    // Cells() normally has "bell" in cell 0, so "wild" there can only come from this last result.
    EXPECT_EQ(f.Cell(0), "slots/wild.svg");
    EXPECT_EQ(f.Text("Txt_Total_Won"), "1,800.50");
}

}  // namespace
