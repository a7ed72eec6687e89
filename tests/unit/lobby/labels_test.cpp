/*
 * Compares the label table with a hand-written copy: row order, English texts, and the script of
 * every translation. kTable drives the row-by-row test, with FirstNonAscii and InScript judging
 * the translations; two smaller tests reuse only its size. The table is read from an asset
 * directory that all tests share, so each test begins with a LobbyFixture, which sets that
 * directory and resets it at the end. The last two tests go on to nodes: first a small tree
 * labelled directly, then the lobby's screens in Telugu, driven by taps and server answers.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/labels.h"
#include "lobby_fixture.h"

namespace {

// One row as the test expects it. Entries are compared with labels::Rows() by index, so a label
// added to the asset table needs its entry here at the same position: a missing one fails the size
// check, a misplaced one fails the rows it shifts.
struct Expected {
    const char* screen;
    const char* label;
    const char* english;
};

// Every label of the lobby screens, of the games' menus and of the Roulette
// table with its English text.
const Expected kTable[] = {
    {"Settings", "TxtHeader", "Setting"},
    {"Settings", "Txt_Music", "Music"},
    {"Settings", "Txt_Sound", "Sound"},
    {"Settings", "Txt_LogOut_BTN", "Logout"},
    {"Mail", "TxtHeader", "Mail"},
    {"Mail", "Txt_Left_SystemMail", "System mail"},
    {"Mail", "Txt_Persional_Mail", "Personal mail"},
    {"Mail", "Txt_Chennal_Mail", "Channel mail"},
    {"Profile", "TxtHeader", "User"},
    {"Profile", "Txt_Name_L", "Name"},
    {"Profile", "Txt_Balance_L", "Capital"},
    {"Profile", "Txt_Bind_Title_L", "Binding"},
    {"Profile", "Txt_YES_BTN", "Yes"},
    {"Ranking", "TxtHeader", "Rank"},
    {"RefAndEarn", "TxtHeader", "Refer & Win"},
    {"RefAndEarn", "Txt_Rules_L", "Rule"},
    {"RefAndEarn", "Txt_REF_L", "Referrals"},
    {"RefAndEarn", "Txt_RANK_L", "Rank"},
    {"RefAndEarn", "Txt_MYBONUS_L", "My Bonus"},
    {"RefAndEarn", "Txt_WTS_BTN", "WhatsApp"},
    {"RefAndEarn", "Txt_FB_BTN", "Facebook"},
    {"RefAndEarn", "Txt_Share_BTN", "Share"},
    {"RefAndEarn", "TxtH_ID", "ID"},
    {"RefAndEarn", "TxtH_Name", "Name"},
    {"RefAndEarn", "TxtH_TodayBonus", "Today's Bonus"},
    {"RefAndEarn", "Txt_TotalBonus", "Total Bonus"},
    {"RefAndEarn", "TxtH_Rank", "Rank"},
    {"RefAndEarn", "TxtH_VIP_LEVEL", "VIP Level"},
    {"RefAndEarn", "TxtH_Prize", "Prize"},
    {"RefAndEarn", "TxtH_Time", "Time"},
    {"RefAndEarn", "TxtH_WeekTime", "Week Time"},
    {"RefAndEarn", "TxtH_CollectionTime", "Collection time"},
    {"RefAndEarn", "TxtH_BonusTime", "Bonus"},
    {"Share", "TxtHeader", "Refer & Win"},
    {"Share", "Txt_Msg", "Win bonus for each friend joining the game"},
    {"Share", "Txt_Rfcode", "Your Code"},
    {"Share", "Txt_WTS_BTN", "WhatsApp"},
    {"Share", "Txt_FB_BTN", "Facebook"},
    {"Share", "Txt_Share_BTN", "Copy Link"},
    {"VIP", "Txt_VIP0", "VIP0"},
    {"VIP", "Txt_VIP1", "VIP1"},
    {"VIP", "Txt_Recharg", "you can recharge it with"},
    {"VIP", "Txt_Box_Header", "VIP0 Privileges"},
    {"Connection", "Txt_Reconnecting", "Connection lost. Reconnecting\xE2\x80\xA6 (attempt {n})"},
    {"Connection", "Txt_Splash_Connecting", "Connecting to the tables\xE2\x80\xA6"},
    {"Connection", "Txt_Splash_Unreachable", "The server cannot be reached. Still trying\xE2\x80\xA6 (attempt {n})"},
    {"Connection", "Txt_Relogin_Header", "BACK ONLINE"},
    {"Connection", "Txt_Left_Table", "The connection was lost, so you left {game}."},
    {"Connection", "Txt_Refund", "{game} round {round}: your stake of {amount} was refunded."},
    {"Connection", "Txt_Settle", "{game} round {round} was settled: {amount} credited."},
    {"Connection", "Txt_Settle_Lost", "{game} round {round} was settled: your stake of {bet} was lost."},
    {"Packages", "Txt_Download_Failed", "{game} could not be downloaded. Please try again."},
    {"GameMenu", "TxtM_Lobby", "Lobby"},
    {"GameMenu", "TxtM_Rules", "Rules"},
    {"Shop", "TxtHeader", "SHOP"},
    {"Shop", "Txt_Deposit", "Deposit"},
    {"Shop", "Txt_Support", "Support"},
    {"Shop", "Txt_ManualPay", "Manual Pay"},
    {"Withdraw", "TxtHeader", "WITHDRAW"},
    {"Withdraw", "Txt_Bank", "Bank"},
    {"Withdraw", "Txt_Upi", "UPI"},
    {"Withdraw", "Txt_My_Withdrawals", "MY WITHDRAWALS"},
    {"Withdraw", "Txt_Withdraw_BTN", "WITHDRAW"},
    {"AddBank", "TxtHeader", "PAYOUT ACCOUNT"},
    {"Safe", "TxtHeader", "SAFE"},
    {"Safe", "Txt_Save", "Save in"},
    {"Safe", "Txt_Take", "Take out"},
    {"Safe", "Txt_Yes", "CONFIRM"},
    {"Shop_Record", "TxtHeader", "RECORDS"},
    {"Shop_Record", "Txt_Deposit", "Deposit"},
    {"Shop_Record", "Txt_Withdraw", "Withdraw"},
    {"Shop_Record", "Txt_Other", "Other"},
    {"RefAndEarn", "Txt_RECORD_L", "Records"},
    {"Spinner_Hendler", "TxtHeader", "LUCKY SPIN"},
    {"Spinner_Records", "TxtHeader", "SPIN RECORDS"},
    {"DailyBonus", "TxtHeader", "DAILY BONUS"},
    {"Notice", "TxtHeader", "NOTICE"},
    {"Slot_UI_Manager", "Txt_Lines_Caption", "LINES"},
    {"Slot_UI_Manager", "Txt_Bet_Caption", "BET"},
    {"Slot_UI_Manager", "Txt_TotalBet_Caption", "TOTAL BET"},
    {"Slot_UI_Manager", "Txt_Win_Caption", "WIN"},
    {"Slot_UI_Manager", "Txt_Max", "MAX BET"},
    {"Slot_UI_Manager", "Txt_Lucky_Caption", "LUCKY PLAYER"},
    {"Slot_UI_Manager", "Txt_Spin_Hint", "HOLD: AUTO"},
    {"Slot_UI_Manager", "Txt_Stop_Hint", "AUTO SPIN"},
    {"Slot_LuckyPlayer", "TxtHeader", "LUCKY PLAYERS"},
    {"Slot_LuckyPlayer", "lbl_New", "NEW"},
    {"Slot_LuckyPlayer", "lbl_History", "HISTORY"},
    {"Slot_Exit_Popup", "TxtHeader", "LEAVE SLOTS"},
    {"Slot_Exit_Popup", "Txt_Message", "Leave the machine and go back to the lobby?"},
    {"Slot_Exit_Popup", "Txt_Yes", "LEAVE"},
    {"Slot_Exit_Popup", "Txt_Stay", "STAY"},
    {"Crash", "Txt_ClickToStart", "Click To Start"},
    {"Crash", "Txt_ClickToStop", "Click To Stop"},
    {"Crash", "Toast_InsufficientBalance", "Insufficient balance."},
    {"Crash", "Toast_IncreaseBet", "Please Increase Bet Amount"},
    {"Crash", "Toast_FleeRange", "Number must be set between 1.01 and 5.8"},
    {"Crash", "Toast_AutoStopped", "Auto mode stopped on your condition"},
    {"Crash", "Txt_Round", "ROUND"},
    {"Crash", "Txt_Manual", "MANUAL"},
    {"Crash", "Txt_Auto", "AUTO"},
    {"Crash", "Txt_Bet", "BET"},
    {"Crash", "Txt_AutoCashOut", "AUTO CASH OUT AT"},
    {"Crash", "Txt_StopProfit", "STOP ON PROFIT"},
    {"Crash", "Txt_StopLoss", "STOP ON LOSS"},
    {"Crash", "Txt_PlaceBet", "PLACE BET"},
    {"Crash", "Txt_BetHint", "Your bet goes in at 1 s"},
    {"Crash", "Txt_CashOut", "CASH OUT"},
    {"Crash", "Txt_LockAuto", "AUTO BETTING ON"},
    {"Crash", "Txt_PlaceYourBets", "PLACE YOUR BETS"},
    {"Crash", "Txt_NextRound", "NEXT FLIGHT IN"},
    {"Crash", "Txt_Crashed", "FLEW AWAY!"},
    {"Crash", "Txt_Step1", "Pick chips for your bet"},
    {"Crash", "Txt_Step2", "PLACE BET before the countdown ends"},
    {"Crash", "Txt_Step3", "CASH OUT before the rocket flies away"},
    {"Crash", "Txt_KeypadTitle", "CASH OUT AT"},
    {"Crash", "Txt_Done", "DONE"},
    {"Crash", "Txt_HistoryTitle", "FLIGHT HISTORY"},
    {"Crash", "Txt_HistoryHint", "Newest first. Green: 2x or more."},
    {"Crash", "Txt_RulesTitle", "CRASH RULES"},
    {"Crash", "Txt_Rule_0", "Place your bet while the countdown runs: it goes in when one second is left."},
    {"Crash", "Txt_Rule_1", "The rocket takes off and the multiplier grows from 1.00x, by 0.08x every second."},
    {"Crash", "Txt_Rule_2", "Press CASH OUT before the rocket flies away to win your bet times the multiplier."},
    {"Crash", "Txt_Rule_3",
     "If the rocket flies away first, the bet is lost. Where it flies away is fixed before the flight starts."},
    {"Crash", "Txt_Rule_4",
     "Auto cash out: set a multiplier and the server cashes out for you when the flight reaches it."},
    {"Crash", "Txt_Rule_5",
     "Auto mode bets the same amount every round until you stop it, or until your profit or loss stop is reached."},
    {"Crash", "Txt_LeaveTitle", "LEAVE GAME"},
    {"Crash", "Txt_LeaveMessage", "Leave the game and go back to the lobby?"},
    {"Crash", "Txt_Leave", "LEAVE"},
    {"Crash", "Txt_Stay", "STAY"},
    {"Roulette", "Txt_TotalBet_Caption", "TOTAL BET"},
    {"Roulette", "Txt_Round", "ROUND"},
    {"Roulette", "Txt_Joining", "Joining the table..."},
    {"Roulette", "Txt_Players", "PLAYERS"},
    {"Roulette", "Txt_Players_Hint", "Everyone at the table"},
    {"Roulette", "Txt_Wait_Title", "PLEASE WAIT"},
    {"Roulette", "Txt_Wait_Message", "The next round starts soon"},
    {"Roulette", "Txt_Online_Title", "PLAYERS AT THE TABLE"},
    {"Roulette", "Txt_Rules_Title", "ROULETTE RULES"},
    {"Roulette", "Txt_Rule_1", "The wheel has 37 pockets, 0 to 36. Each round one number wins."},
    {"Roulette", "Txt_Rule_2",
     "Pick a chip below the table, then touch a number or an outside bet while the countdown runs."},
    {"Roulette", "Txt_Rule_3", "A single number pays 35 to 1. A dozen or a column pays 2 to 1."},
    {"Roulette", "Txt_Rule_4",
     "Red or black, odd or even, 1 to 18 or 19 to 36 pay 1 to 1. On 0 every outside bet loses."},
    {"Roulette", "Txt_Rule_5",
     "The ball lands in the winning pocket, the winning spots glow and the chips go to the winners."},
    {"Roulette", "Txt_Leave_Title", "LEAVE TABLE"},
    {"Roulette", "Txt_Leave_Message", "Leave the table and go back to the lobby?"},
    {"Roulette", "Txt_Leave_Yes", "LEAVE"},
    {"Roulette", "Txt_Leave_No", "STAY"},
    {"Roulette", "Bet_even", "EVEN"},
    {"Roulette", "Bet_odd", "ODD"},
    {"Spinner_Hendler", "Txt_Spin_BTN", "SPIN"},
    {"Spinner_Hendler", "Txt_Silver", "Silver"},
    {"Spinner_Hendler", "Txt_Gold", "Gold"},
    {"Spinner_Hendler", "Txt_Diamond", "Diamond"},
    {"Spinner_Hendler", "Txt_Cost_Silver", "100 points"},
    {"Spinner_Hendler", "Txt_Cost_Gold", "500 points"},
    {"Spinner_Hendler", "Txt_Cost_Diamond", "2000 points"},
    {"Spinner_Hendler", "Txt_Points_L", "Spinner points"},
    {"Spinner_Hendler", "Txt_Records_BTN", "Records"},
    {"Spinner_Hendler", "Txt_Rules_BTN", "Rules"},
    {"Spinner_Hendler", "TxtWinHeader", "CONGRATULATIONS!"},
    {"Spinner_Hendler", "TxtYouWon", "You won"},
    {"Spinner_Hendler", "Txt_OK_BTN", "OK"},
    {"Spinner_Hendler", "TxtRulesHeader", "HOW TO SPIN"},
    {"Spinner_Records", "Txt_BigWins_Tab", "Big wins"},
    {"Spinner_Records", "Txt_MyRecords_Tab", "My records"},
    {"Spinner_Records", "TxtH_Time", "Time"},
    {"Spinner_Records", "TxtH_Player", "Player"},
    {"Spinner_Records", "TxtH_Wheel", "Wheel"},
    {"Spinner_Records", "TxtH_Prize", "Prize"},
    {"Spinner_Records", "TxtNoRecords", "No records yet: spin a wheel!"},
    {"Spinner_Records", "TxtLive", "LIVE WINS"},
    {"Spinner_Records", "TxtNoLive", "Fresh wins of every player appear here as they happen."},
    {"VIP", "Txt_Daily_L", "Daily bonus"},
    {"VIP", "Txt_Weekly_L", "Weekly bonus"},
    {"VIP", "Txt_Monthly_L", "Monthly bonus"},
    {"VIP", "Txt_Level_L", "Level bonus"},
    {"VIP", "Txt_Collect_Weekly", "Collect"},
    {"VIP", "Txt_Collect_Monthly", "Collect"},
    {"VIP", "Txt_Collect_Level", "Collect"},
    {"VIP", "Txt_Open_BTN", "Open"},
    {"VIP", "Txt_Deposit_L", "Deposits towards the next level"},
    {"VIP", "Txt_Recharge_BTN", "Recharge"},
    {"VIP", "TxtHeader", "VIP CLUB"},
    {"VIP", "TxtRulesHeader", "VIP RULES"},
    {"DailyBonus", "Txt_Msg", "Come back every day: the bonus grows day by day."},
    {"DailyBonus", "Txt_Day", "Day {n}"},
    {"DailyBonus", "TxtClaimedHeader", "BONUS COLLECTED"},
    {"DailyBonus", "Txt_OK_BTN", "OK"},
    {"RefAndEarn", "Txt_Friends_L", "Friends invited"},
    {"RefAndEarn", "Txt_Yesterday_L", "Yesterday's bonus"},
    {"RefAndEarn", "Txt_ToCollect_L", "Bonus to collect"},
    {"RefAndEarn", "Txt_Collect_BTN", "Collect"},
    {"RefAndEarn", "TxtH_Name_Rank", "Name"},
    {"RefAndEarn", "TxtH_Prize_Day", "Prize"},
    {"RefAndEarn", "TxtH_Prize_Record", "Prize"},
    {"RefAndEarn", "TxtH_Type", "Type"},
    {"RefAndEarn", "Txt_Last_7_Days", "Last 7 days"},
    {"RefAndEarn", "Txt_Last_Month", "Last month"},
    {"Mail", "Txt_Claim_BTN", "Claim"},
    {"Mail", "Txt_OK_BTN", "OK"},
    {"Notice", "Txt_Hot_Tab", "Hot"},
    {"Notice", "Txt_Notice_Tab", "Notice"},
    {"Profile", "Txt_ID_L", "ID"},
    {"Profile", "Txt_Winning_L", "Game winnings"},
    {"Profile", "Txt_Bind_BTN", "Bind"},
    {"Profile", "Txt_Change_Picture", "Change picture"},
    {"Profile", "Txt_Not_Bound", "Not bound"},
    {"Profile", "TxtNameHeader", "CHANGE NAME"},
    {"Profile", "Txt_Hint", "5 to 20 letters, shown to everyone at the tables"},
    {"Profile", "TxtAvatarHeader", "CHOOSE YOUR PICTURE"},
    {"Profile", "Txt_Now", "Now"},
    {"Profile", "TxtBindHeader", "BIND MOBILE"},
    {"Profile", "Caption_Mobile", "Mobile Number"},
    {"Profile", "Caption_OTP", "One-Time Password"},
    {"Profile", "Txt_GetOtp_BTN", "GET OTP"},
    {"Profile", "Txt_Verify_BTN", "VERIFY & BIND"},
    {"Share", "Txt_All_BTN", "Share"},
    {"Share", "Txt_LoginFB", "Log in"},
    {"Share", "Txt_Note", "Opening this screen puts your code on the clipboard."},
    {"Share", "Txt_Copied", "Copied to the clipboard"},
    {"Share", "TxtCodeHeader", "LOG IN WITH FACEBOOK"},
    {"Share", "Txt_Code_Msg", "On your phone or computer, open the page below and enter this code:"},
    {"Share", "Txt_OpenPage_BTN", "Open page"},
    {"Share", "Txt_Cancel_BTN", "Cancel"},
    {"NotyPopup", "Txt_BigWin", "BIG WIN"},
};

// The first letter beyond ASCII, decoded from UTF-8 (0 when there is none).
char32_t FirstNonAscii(const std::string& s) {
    // ASCII is passed over, so a translation that starts with a digit or a marker like {game} is
    // judged by its first character beyond it.
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) continue;
        // Number of bytes that follow the lead byte. The text is taken to be well-formed UTF-8,
        // where the first byte beyond ASCII is a lead byte.
        int n = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
        // The mask drops the length bits of the lead byte: 0x3f >> 2 is 0x0f for a three-byte
        // letter. For the bytes E0 A4 B8 this gives 0; the loop then adds six bits at a time,
        // making 0x24 and 0x938, which is in the range of languages 1 and 4.
        char32_t cp = c & (0x3f >> n);
        for (int k = 1; k <= n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        return cp;
    }
    // Zero lies in none of the ranges of InScript, so a text left in plain ASCII fails there
    // without a case of its own.
    return 0;
}

// Script blocks of languages 1 to 5: Nepali, Urdu, Bengali, Marathi, Telugu.
bool InScript(int lng, char32_t cp) {
    switch (lng) {
        case 1:
        // Nepali and Marathi share the Devanagari block, so this check cannot tell one from the
        // other. The exact texts in the Settings test pin some rows of each.
        case 4: return cp >= 0x0900 && cp <= 0x097f;
        case 2: return cp >= 0x0600 && cp <= 0x06ff;
        case 3: return cp >= 0x0980 && cp <= 0x09ff;
        case 5: return cp >= 0x0c00 && cp <= 0x0c7f;
        // If labels::kLanguageCount grows, the new language ends up here and its rows, level names
        // apart, fail until its block gets a case.
        default: return false;
    }
}

// Walks both lists side by side. English is looked up by screen and label, translations by row
// number, so both forms of labels::Text are held against the same row. The row checks are mostly
// EXPECTs, so one run reports many wrong rows; the two ASSERTs guard an index and a dereference.
TEST(LabelTable, EveryRowHasItsEnglishAndATranslationInTheLanguagesScript) {
    // Not used by name, but its constructor points the table at the assets of the source tree.
    // Without it the rows would come from whatever directory was set last.
    lobbytest::LobbyFixture f;
    const auto& rows = labels::Rows();
    // Has to stop the test: the loop runs to rows.size() and would read past the end of kTable if
    // the asset file had more rows.
    ASSERT_EQ(rows.size(), std::size(kTable));
    std::set<std::pair<std::string, std::string>> seen;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Expected& e = kTable[r];
        SCOPED_TRACE(std::string(e.screen) + "/" + e.label);
        EXPECT_TRUE(seen.insert({rows[r].screen, rows[r].label}).second) << "row given twice";
        EXPECT_EQ(rows[r].screen, e.screen);
        EXPECT_EQ(rows[r].label, e.label);
        // An optional without a value is unequal to any text, so a label that cannot be found
        // fails here too.
        EXPECT_EQ(labels::Text(e.screen, e.label, 0), e.english);
        // True for VIP0 and VIP1 only: rfind at position 0 tests the prefix, and the length of 4
        // keeps out "VIP Level" and "VIP0 Privileges", which have to be translated.
        const bool levelName = std::string(e.english).rfind("VIP", 0) == 0 && std::string(e.english).size() == 4;
        for (int lng = 1; lng < labels::kLanguageCount; ++lng) {
            auto text = labels::Text(r, lng);
            // The text is dereferenced below, so an absent translation ends the test. An empty one
            // is reported and then fails the next check as well.
            ASSERT_TRUE(text.has_value());
            EXPECT_FALSE(text->empty()) << "language " << lng;
            // Level names stay as they are; everything else is written in
            // the language's own script, not copied from English.
            if (levelName)
                EXPECT_EQ(*text, e.english);
            else
                EXPECT_TRUE(InScript(lng, FirstNonAscii(*text))) << "language " << lng << ": " << *text;
        }
    }
}

// Pins exact texts, which the script check cannot do: it would accept a translation put on the
// wrong row. The second half asks for languages, rows and labels the table does not have and wants
// no value back, rather than English or an empty text.
TEST(LabelTable, SettingsRowsAndLanguagesOutsideTheTable) {
    lobbytest::LobbyFixture f;
    EXPECT_EQ(labels::Text("Settings", "TxtHeader", 1), "सेटिङ");
    EXPECT_EQ(labels::Text("Settings", "Txt_LogOut_BTN", 2), "لاگ آوٹ");
    EXPECT_EQ(labels::Text("Settings", "Txt_Music", 4), "संगीत");
    EXPECT_EQ(labels::Text("Settings", "Txt_Sound", 4), "आवाज");
    // Music is music and sound is sound in every language.
    EXPECT_EQ(labels::Text("Settings", "Txt_Music", 2), "موسیقی");
    EXPECT_EQ(labels::Text("Settings", "Txt_Music", 3), "সঙ্গীত");
    EXPECT_EQ(labels::Text("Settings", "Txt_Music", 5), "సంగీతం");
    EXPECT_EQ(labels::Text("Settings", "Txt_Sound", 1), "ध्वनि");
    for (int lng : {-1, 6, 42}) EXPECT_FALSE(labels::Text("Settings", "TxtHeader", lng).has_value());
    // Row numbers have the same limits as names. Here the row exists and the language does not; in
    // the next line language 0 exists, but the row number equals the row count and so is one past
    // the last.
    EXPECT_FALSE(labels::Text(0, 6).has_value());
    EXPECT_FALSE(labels::Text(std::size(kTable), 0).has_value());
    EXPECT_FALSE(labels::Text("Settings", "NoSuchLabel", 0).has_value());
}

// A table that cannot be read has to come out empty, and lookups in it without a value.
// SetAssetDir must also make rows read from the directory before give way, or they would still be
// found.
TEST(LabelTable, MissingFileLeavesAnEmptyTable) {
    lobbytest::LobbyFixture f;
    labels::SetAssetDir("/nonexistent/assets");
    EXPECT_TRUE(labels::Rows().empty());
    EXPECT_FALSE(labels::Text("Settings", "TxtHeader", 0).has_value());
    // Going back shows that the failed read is not remembered: the rows are all there again.
    labels::SetAssetDir(lobbytest::SourceAssets());
    EXPECT_EQ(labels::Rows().size(), std::size(kTable));
}

}  // namespace

namespace {

// Labels a tree built by hand, so the return value can be counted exactly. Languages 4, 6 and 0
// are applied to the same nodes in turn, and each step relies on the texts the one before it left.
// One label sits a level deeper than the other, so the search has to go below the direct children.
TEST(LabelTable, ScreenLabelsAreSetOnlyForLanguagesOfTheTable) {
    lobbytest::LobbyFixture f;
    tv::Node mail("Mail");
    tv::Node* header = mail.Add("TxtHeader");
    tv::Node* system = mail.Add("Tabs")->Add("Txt_Left_SystemMail");
    header->Txt().text = "as built";
    // The table has six rows for Mail; the four without a node in this tree are passed over and
    // not counted.
    EXPECT_EQ(labels::SetScreenLabels("Mail", &mail, 4), 2);  // the two rows that have nodes here
    EXPECT_EQ(header->Txt().text, "मेल");
    EXPECT_EQ(system->Txt().text, "सिस्टम मेल");
    // An unknown language sets nothing: the header keeps its Marathi text instead of going blank
    // or back to English.
    EXPECT_EQ(labels::SetScreenLabels("Mail", &mail, 6), 0);
    EXPECT_EQ(header->Txt().text, "मेल");
    labels::SetScreenLabels("Mail", &mail, 0);
    EXPECT_EQ(system->Txt().text, "System mail");
}

}  // namespace

namespace {

// The engagement screens take the player's language on their pop-ups too,
// and the texts they write themselves come from the table.
TEST(LabelTable, EngagementScreensAndTheirPopupsSpeakThePlayersLanguage) {
    lobbytest::LobbyFixture f;
    f.prefs.SetInt("LNG", 5);  // Telugu
    f.EnterLobby();
    // One check and what leads up to it, in the order open, answer, look, close. An empty string
    // leaves a part out; null would not do, as the loop reads the first character.
    struct Step {
        const char* open;  // pressed first ("" for an answer alone)
        const char* answer;
        const char* node;
        const char* telugu;
        // The default lets a row end after its text; the screen then stays open for the rows that
        // follow.
        const char* close = "";  // pressed after the check
    };
    // The order matters: a row without a press may read the screen an earlier row left open. The
    // first row opens the spinner and the sixth closes it, with the records opened and closed in
    // between. Some nodes are not named like their label: TxtMobileBind shows Txt_Not_Bound for
    // the empty mobile number, Txt_Period shows Txt_Last_7_Days, and TxtDay shows "Day {n}" with 3
    // filled in.
    const Step steps[] = {
        {"OPEN_SPINNER", "", "Txt_Points_L", "స్పిన్నర్ పాయింట్లు"},
        {"", "", "Spinner_Win_POP/Txt_OK_BTN", "సరే"},
        {"", "", "SpinnerRules/TxtRulesHeader", "ఎలా తిప్పాలి"},
        {"OPEN_BIG_RECORD", "", "Txt_BigWins_Tab", "పెద్ద విజయాలు"},
        {"", "", "TxtNoLive", "ప్రతి ఆటగాడి కొత్త విజయాలు జరిగిన వెంటనే ఇక్కడ కనిపిస్తాయి.", "Spinner_Records/CLOSE_RECORD"},
        {"", "", "Txt_Silver", "వెండి", "CLOSE_SPINNER"},
        {"OPEN_PROFILE", R"({"en":"PROFILE_INFO","err":false,"data":{"user_name":"Ravi Kumar","mobile_number":""}})",
         "TxtMobileBind", "లింక్ కాలేదు"},
        {"", "", "Txt_Change_Picture", "చిత్రం మార్చండి"},
        {"", "", "AvatarScreen/TxtAvatarHeader", "మీ చిత్రాన్ని ఎంచుకోండి"},
        {"", "", "MobileBound_Screen/Txt_Verify_BTN", "ధృవీకరించి లింక్ చేయండి", "CLOSE_PROFILE"},
        {"OPEN_RefAndEarn_SC", "", "DropDown_BonusMonth/Txt_Period", "గత 7 రోజులు"},
        {"", "", "Txt_Last_Month", "గత నెల", "CLOSE_RefAndEarn_SC"},
        {"", R"({"en":"DAILY_BONUS_INFO","err":false,"data":{"day_bonus_availble":true,"day_curr":3}})",
         "PFB_DailyBonus_3/TxtDay", "రోజు 3"},
        {"", R"({"en":"DAILY_BONUS_COLLECT","err":false,"data":{"bonus":"20"}})", "BONUS_CLAIM_POP/Txt_OK_BTN", "సరే"},
        {"",
         R"({"en":"USER_WINNER_POPUP","err":false,"data":{"user_name":"Asha","cta":"Crash","winning_amount":"5000"}})",
         "NotyPopup/Txt_BigWin", "భారీ విజయం"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.node);
        if (*s.open) {
            tv::Node* button = f.Find(s.open);
            ASSERT_NE(button, nullptr);
            f.Tap(button);
            // Gives the screen 0.35 s to open before anything on it is read or pressed.
            f.Advance(0.35);
        }
        if (*s.answer) f.Res(s.answer);
        f.Frame();
        // For a node that is not there, Text returns a marker with its path, so the row fails with
        // a readable message and the loop goes on.
        EXPECT_EQ(f.Text(s.node), s.telugu);
        if (*s.close) {
            f.Tap(f.Find(s.close));
            f.Advance(0.35);
        }
    }
}

}  // namespace
