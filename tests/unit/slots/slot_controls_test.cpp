// The machine's controls (lines, bet, MAX and the total), the winning lines
// lit over the reels, the jackpot and the player strip.
#include <gtest/gtest.h>

#include "games/slots/slot_sound_manager.h"
#include "platform/audio/audio_source.h"
#include "slot_fixture.h"

namespace {

using slottest::Cells;
using slottest::LineWin;
using slottest::Result;
using slottest::SlotFixture;

std::vector<bool> Indicators() {
    std::vector<bool> shown;
    for (tv::Node* n : Slot_UI_Manager::Inst->Line_OBJ) shown.push_back(n->active());
    return shown;
}
std::vector<bool> FirstN(int n) {
    std::vector<bool> v(9, false);
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = true;
    return v;
}

TEST(SlotControls, LinesBetAndMaxWithTheTotal) {
    SlotFixture f;
    f.Join();
    // Every line played shows at the start.
    EXPECT_EQ(Indicators(), FirstN(9));
    struct Step {
        const char* button;
        const char* lines;
        const char* bet;
        const char* total;
        int indicators;  // -1: as they were
    };
    const Step steps[] = {
        {"Btn_Bet_Plus_Minus_p", "9", "20", "180", 9},
        {"Btn_Bet_Plus_Minus_p", "9", "50", "450", 9},
        {"Btn_Line_Plus_Minus_p", "9", "50", "450", 9},  // already at 9
        {"Btn_Line_Plus_Minus_m", "8", "50", "400", 8},
        {"Btn_Line_Plus_Minus_m", "7", "50", "350", 7},
        {"Btn_Bet_Plus_Minus_m", "7", "20", "140", 7},
        {"Btn_Bet_Plus_Minus_m", "7", "10", "70", 7},
        {"Btn_Bet_Plus_Minus_m", "7", "10", "70", 7},  // already the first
        {"BTN_MAX", "9", "2000", "18000", 7},          // the indicators keep their state
        {"Btn_Bet_Plus_Minus_p", "9", "2000", "18000", 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        const int clicks = Slot_SoundManager::Inst->SFXAudio->playCount;
        f.Tap(f.N(s.button));
        EXPECT_EQ(f.Text("Txt_Line"), s.lines);
        EXPECT_EQ(f.Text("Txt_Bet"), s.bet);
        EXPECT_EQ(f.Text("Txt_Total_Bet"), s.total);
        EXPECT_EQ(Indicators(), FirstN(s.indicators));
        EXPECT_EQ(Slot_SoundManager::Inst->SFXAudio->playCount, clicks + 1);
        EXPECT_EQ(Slot_SoundManager::Inst->SFXAudio->lastPlayed, "slot_sfx_0");
    }
    // One line is the least.
    for (int i = 0; i < 10; ++i) f.Tap(f.N("Btn_Line_Plus_Minus_m"));
    EXPECT_EQ(f.Text("Txt_Line"), "1");
    EXPECT_EQ(f.Text("Txt_Total_Bet"), "2000");
    EXPECT_EQ(Indicators(), FirstN(1));
    // What a spin sends is what the controls show.
    f.Tap(f.N("BTN_SPIN"));
    const auto sent = f.Sent("SLOT_START_SPIN");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["bet"], "2000");
    EXPECT_EQ(sent[0]["data"]["lines"], "1");
}

TEST(SlotControls, BetListsShortEmptyAndReplaced) {
    {
        // Before the list arrives the controls have no bet to show: they do nothing.
        SlotFixture f;
        for (const char* b : {"Btn_Bet_Plus_Minus_p", "Btn_Line_Plus_Minus_m", "BTN_MAX"}) f.Tap(f.N(b));
        EXPECT_EQ(f.Text("Txt_Line"), "9");
        EXPECT_EQ(f.Text("Txt_Bet"), "10");
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "90");
        EXPECT_EQ(Slot_SoundManager::Inst->SFXAudio->playCount, 0);
        // A list that is no list leaves them waiting.
        f.Join(Json("10,20"));
        f.Tap(f.N("BTN_MAX"));
        EXPECT_EQ(f.Text("Txt_Bet"), "10");
    }
    {
        // MAX with fewer than eight entries takes the last; decimals multiply exactly.
        SlotFixture f;
        f.Join(f.BetList({"0.1", "2.5", "\"5\""}));
        f.Tap(f.N("BTN_MAX"));
        EXPECT_EQ(f.Text("Txt_Bet"), "5");
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "45");
        f.Tap(f.N("Btn_Bet_Plus_Minus_m"));
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "22.5");
        f.Tap(f.N("Btn_Bet_Plus_Minus_m"));
        f.Tap(f.N("Btn_Line_Plus_Minus_m"));
        f.Tap(f.N("Btn_Line_Plus_Minus_m"));
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "0.7");
    }
    {
        // A second list, shorter: it replaces the first and the index stays; the
        // controls then keep inside the new list.
        SlotFixture f;
        f.Join();
        f.Tap(f.N("BTN_MAX"));
        ASSERT_EQ(Slot_UI_Manager::Inst->Bet_Index, 7);
        f.Join(f.BetList({"1", "2", "3"}));
        EXPECT_EQ(Slot_UI_Manager::Inst->BetList.size(), 3u);
        EXPECT_EQ(Slot_UI_Manager::Inst->Bet_Index, 7);
        EXPECT_EQ(f.Text("Txt_Bet"), "2000");
        f.Tap(f.N("Btn_Bet_Plus_Minus_p"));
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "27");
        f.Tap(f.N("Btn_Bet_Plus_Minus_m"));
        EXPECT_EQ(f.Text("Txt_Bet"), "2");
        EXPECT_EQ(f.Text("Txt_Total_Bet"), "18");
    }
}

TEST(SlotControls, TimesTextMultipliesDecimalTextExactly) {
    const struct {
        const char* text;
        int times;
        const char* want;  // nullptr: not a number
    } cases[] = {{"10", 9, "90"},     {"4.5", 2, "9"},      {"0.1", 3, "0.3"},     {"2.50", 3, "7.5"},
                 {"0.05", 9, "0.45"}, {"2000", 9, "18000"}, {"-1.5", 2, "-3"},     {"1,000", 2, nullptr},
                 {"", 2, nullptr},    {"abc", 2, nullptr},  {"1.2.3", 2, nullptr}, {"12345678901234567", 2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = Slot_UI_Manager::TimesText(c.text, c.times);
        if (!c.want) {
            EXPECT_FALSE(got.has_value());
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.want);
        }
    }
}

TEST(SlotLines, LinesThreeAndSevenAreLitAndPulseTheRestDimmed) {
    SlotFixture f;
    f.Join();
    // Lemons on the bottom row (line 3, four of them with a wild), bars on
    // line 7's falling path from the middle of reel 3 (2 2 1 0 0).
    const std::vector<std::string> cells = {"cherry", "bell",  "orange", "bar",   "bar",    //
                                            "grapes", "seven", "bar",    "bell",  "seven",  //
                                            "lemon",  "wild",  "lemon",  "lemon", "cherry"};
    f.Event(
        "SLOT_STOP_SPIN",
        Result(cells, Json::array({LineWin(3, 4, "lemon", "200.00", 200), LineWin(7, 5, "bar", "5,000.00", 5000)})));
    f.Advance(1.95);
    std::vector<bool> want(9, false);
    want[2] = want[6] = true;
    EXPECT_EQ(Indicators(), want);
    Slot_UI_Manager* ui = Slot_UI_Manager::Inst;
    auto glow = [ui](int line, int reel) {
        return ui->Line_Glow_LIST[static_cast<size_t>(line - 1)][static_cast<size_t>(reel)];
    };
    // The symbols that won glow, each as itself; the rest of the line does not.
    const struct {
        int line, reel;
        const char* sprite;  // nullptr: unlit
    } looks[] = {
        {3, 0, "slots/glow/lemon.svg"}, {3, 1, "slots/glow/wild.svg"}, {3, 3, "slots/glow/lemon.svg"}, {3, 4, nullptr},
        {7, 0, "slots/glow/lemon.svg"}, {7, 2, "slots/glow/bar.svg"},  {7, 4, "slots/glow/bar.svg"}};
    for (const auto& l : looks) {
        SCOPED_TRACE(std::to_string(l.line) + "/" + std::to_string(l.reel));
        tv::Node* g = glow(l.line, l.reel);
        EXPECT_EQ(g->Img().enabled, l.sprite != nullptr);
        if (l.sprite) {
            EXPECT_EQ(g->Img().sprite, l.sprite);
            EXPECT_EQ(g->Img().color, tv::kWhite);
        } else {
            EXPECT_FLOAT_EQ(g->Img().color.a, Slot_UI_Manager::kDimmedGlow);
        }
    }
    // Every glow of the other lines is dimmed and unlit.
    for (int line : {1, 2, 4, 5, 6, 8, 9})
        for (tv::Node* g : ui->Line_Glow_LIST[static_cast<size_t>(line - 1)]) {
            EXPECT_FLOAT_EQ(g->Img().color.a, Slot_UI_Manager::kDimmedGlow);
            EXPECT_FALSE(g->Img().enabled);
        }
    // Lit glows breathe.
    tv::Node* lit = glow(3, 0);
    f.Advance(0.2);
    EXPECT_GT(lit->scale.x, 1.01f);
    // Cells that made no win go dark.
    auto tint = [](int cell) {
        return Slot_Spin_Handler::Inst->All_Item_Images_List[static_cast<size_t>(cell)][0]->Img().color;
    };
    for (int cell : {10, 11, 12, 13, 7, 3, 4}) EXPECT_EQ(tint(cell), tv::kWhite) << cell;
    for (int cell : {0, 1, 2, 5, 6, 8, 9, 14}) EXPECT_LT(tint(cell).r, 0.5f) << cell;
    // The next result's sequence starts by putting it all out.
    f.Advance(3.5);
    f.Event("SLOT_STOP_SPIN", Result(Cells()));
    EXPECT_EQ(Indicators(), std::vector<bool>(9, false));
    EXPECT_FALSE(lit->Img().enabled);
    EXPECT_EQ(lit->Img().color, tv::kWhite);
    EXPECT_FLOAT_EQ(lit->scale.x, 1);
    EXPECT_EQ(tint(0), tv::kWhite);
}

TEST(SlotLines, LinesOutsideOneToNineAndUnknownItemsLightNothing) {
    SlotFixture f;
    f.Join();
    f.Event("SLOT_STOP_SPIN",
            Result(Cells(), Json::array({LineWin(0, 3, "scatter", "36.00", 36), LineWin(12, 3, "bell", "1.00", 1),
                                         LineWin(-1, 3, "bell", "1.00", 1), LineWin(4, 3, "unicorn", "1.00", 1),
                                         LineWin(5, 0, "bell", "1.00", 1)})));
    f.Advance(1.95);
    EXPECT_EQ(Indicators(), std::vector<bool>({false, false, false, true, true, false, false, false, false}));
    for (auto& line : Slot_UI_Manager::Inst->Line_Glow_LIST)
        for (tv::Node* glow : line) EXPECT_FALSE(glow->Img().enabled);
}

TEST(SlotDisplays, JoiningJackpotLuckyPlayerAndWallet) {
    SlotFixture f;
    f.Join();
    EXPECT_EQ(f.Text("TxtGameID"), "SLOT42");
    EXPECT_EQ(f.Text("Txt_Jackpot"), "50,000.00");
    EXPECT_EQ(f.Text("Txt_LuckyPlayerName"), "Priya Sharma");
    EXPECT_EQ(f.Text("Txt_UserName"), "Me");
    EXPECT_EQ(f.Text("TxtChips"), "10,000.00");
    f.Event("SLOT_JACKPOT_AMOUNT_UPDATE", {{"collected_jackpot_amount", "52,345.60"}});
    EXPECT_EQ(f.Text("Txt_Jackpot"), "52,345.60");
    f.Event("SLOT_LUCKY_PLAYER", {{"user_name", "Kabir Singh"}});
    EXPECT_EQ(f.Text("Txt_LuckyPlayerName"), "Kabir Singh");
    f.Event("UPDATED_WALLET", {{"chips", "1000"}, {"total_wallet", "1234567.5"}});
    EXPECT_EQ(f.Text("TxtChips"), "1,234,567.50");
    EXPECT_DOUBLE_EQ(f.gs->_userData.Chips, 1234567.5);
    // Without a total the wallet shown stays.
    f.Event("UPDATED_WALLET", {{"chips", "5"}});
    EXPECT_EQ(f.Text("TxtChips"), "1,234,567.50");
}

}  // namespace
