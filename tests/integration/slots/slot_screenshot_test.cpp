// The Slots machine rendered headlessly by the SDL backend at the moments a
// player sees most: the idle machine, reels spinning, a line win, the big
// win, the jackpot and free spins banners, and the pop-ups. The pictures
// are kept under the build folder for a person to look at; the test checks
// they were produced and are not blank.
#include <gtest/gtest.h>

#include "unit/slots/slot_fixture.h"
#include "support/screens.h"

namespace {

using slottest::Best;
using slottest::LineWin;
using slottest::Result;

using Screens = tvtest::Screens<slottest::SlotFixture>;
using tvtest::ExpectPicture;

std::vector<std::string> Row(std::initializer_list<const char*> top, std::initializer_list<const char*> middle,
                             std::initializer_list<const char*> bottom) {
    std::vector<std::string> cells;
    for (auto row : {top, middle, bottom})
        for (const char* s : row) cells.push_back(s);
    return cells;
}

Json Lucky() {
    Json list = Json::array();
    const char* names[] = {"Aarav_07", "Priya Sharma", "Guest100213", "Rohit88", "Meera22", "Kabir Singh", "Ananya"};
    const char* amounts[] = {"1,025,005.00", "360,000.00", "48,600.00", "27,000.00",
                             "15,000.00",    "8,050.00",   "4,500.00"};
    for (int i = 0; i < 7; ++i)
        list.push_back({{"user_name", names[i]},
                        {"createdAt", "24 Dec 2026, 1" + std::to_string(i) + ":05"},
                        {"amount", amounts[i]},
                        {"result_card", i == 0 ? "jackpot_winner" : "big_winner"}});
    return list;
}

TEST(SlotScreens, IdleSpinningLineWinBannersAndPopUps) {
    Screens s;
    slottest::SlotFixture& f = *s.f;
    f.Join();
    f.Advance(0.5);
    std::vector<std::string> shots;
    shots.push_back(s.Shot("slots_idle"));

    // Lines 3 and 7 win: four lemons (with a wild) along the bottom, three on the line that rises from it.
    const auto lineWin = Row({"cherry", "bell", "bar", "orange", "grapes"}, {"grapes", "bar", "lemon", "bell", "seven"},
                             {"lemon", "lemon", "wild", "lemon", "watermelon"});
    f.Event("SLOT_STOP_SPIN",
            Result(lineWin, Json::array({LineWin(3, 4, "lemon", "200.00", 200), LineWin(7, 3, "lemon", "60.00", 60)})));
    f.Advance(0.62);
    shots.push_back(s.Shot("slots_spinning"));
    f.Advance(1.33);  // 1.95 s: the lines lit, the banner not yet
    shots.push_back(s.Shot("slots_line_win"));
    f.Advance(0.5);
    shots.push_back(s.Shot("slots_win_banner"));
    f.Advance(3.2);

    // Five sevens: a big win and the jackpot.
    const auto sevens = Row({"bell", "cherry", "lemon", "grapes", "bar"}, {"seven", "seven", "seven", "seven", "seven"},
                            {"orange", "bar", "wild", "cherry", "bell"});
    f.Event("SLOT_STOP_SPIN", Result(sevens,
                                     Json::array({LineWin(1, 5, "seven", "1,000,000.00", 1000000),
                                                  LineWin(0, 5, "seven", "JACKPOT 25,005.00", 25005)}),
                                     Best(true, false, true)));
    f.Event("SLOT_JACKPOT_AMOUNT_UPDATE", {{"collected_jackpot_amount", "50,000.00"}});
    f.Advance(2.9);
    shots.push_back(s.Shot("slots_big_win"));
    f.Advance(2.6);

    // Three scatters: free spins.
    const auto scatters =
        Row({"scatter", "cherry", "lemon", "grapes", "bar"}, {"bell", "scatter", "orange", "wild", "seven"},
            {"orange", "bar", "scatter", "cherry", "bell"});
    Json free = Result(scatters, Json::array({LineWin(0, 3, "scatter", "360.00", 360)}), Best(false, true, false));
    free["free_spin_data"] = {{"free_spin_count", 10}};
    f.Event("SLOT_STOP_SPIN", free);
    f.Advance(2.8);
    shots.push_back(s.Shot("slots_free_spins"));
    f.Advance(3.0);

    f.Press(f.N("BTN_SPIN"), 1.2);
    f.Advance(0.3);
    shots.push_back(s.Shot("slots_auto_spin"));
    f.Tap(f.N("BTN_AutoSpin_Stop"));

    f.Tap(f.N("OPEN_History"));
    f.Event("SLOT_NEW_LUCKY_USERS", {{"user_list", Lucky()}});
    f.Advance(0.5);
    shots.push_back(s.Shot("slots_lucky_players"));
    f.Tap(f.N("CLOSE_History"));
    f.Advance(0.4);

    s.Walk(shots, {{"Open_Manu", 1.1, "slots_menu"},
                   {"Rules_Open", 0.5, "slots_rules"},
                   {"Rules_Close"},
                   {"Close_Manu", 1.1},
                   {"Open_Popup", 0.4, "slots_leave"}});
    for (const auto& p : shots) ExpectPicture(p);
}

}  // namespace
