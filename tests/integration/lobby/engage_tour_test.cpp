// The real client against the development server, headless, through every
// engagement screen as a player goes: the silver wheel's prize lands in the
// wallet, a daily bonus is collected, a mail is read and its bonus claimed,
// the ranking, refer and earn and the notices are looked at, the referral
// text is copied, the name and picture are changed and show in the lobby
// header at once, and at a Dragon Tiger table the winner pop-up slides in
// over the game when the server pushes one. The screenshots stay under the
// build folder for a person to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// The seed fixes the draws: the first guest wears avatar 7, the first silver
// spin stops on segment 0 (a prize of 10), and the first player's welcome
// mail is mail 3 (the two channel mails come first).
const std::vector<std::string> kServerArgs = {"--seed", "7", "--fast"};

const char* kShots[] = {
    "engage_lobby.png",        "engage_spinner.png",     "engage_spinning.png",     "engage_spin_win.png",
    "engage_spin_records.png", "engage_vip.png",         "engage_daily.png",        "engage_daily_claimed.png",
    "engage_mail.png",         "engage_mail_popup.png",  "engage_notice.png",       "engage_ranking.png",
    "engage_refer.png",        "engage_refer_bonus.png", "engage_share.png",        "engage_profile.png",
    "engage_avatars.png",      "engage_lobby_after.png", "engage_winner_table.png",
};

std::string Script(const std::string& shots) {
    auto shot = [&](const char* name) { return "screenshot " + shots + "/" + name + "\n"; };
    std::string s = std::string(kGuestToLobby) +
                    "expect-text Txt_Dash_Chips 10,000.00\n"
                    "wait 1\n" +
                    shot("engage_lobby.png") +
                    // The silver wheel: its labels from the server, a spin, the prize in the wallet.
                    "click OPEN_SPINNER\n"
                    "expect-open Spinner_Hendler\n"
                    "expect-text TxtAvailablePoints 500\n"
                    "expect-text Silver_Spinner_OBJ/Slot_5 500\n"
                    "wait 0.4\n" +
                    shot("engage_spinner.png") +
                    "click BTN_CENTER_SPIN\n"
                    "wait 2\n" +
                    shot("engage_spinning.png") +
                    "expect-open Spinner_Win_POP 10\n"
                    "expect-text Txt_Win_Claim 10\n"
                    "expect-text TxtAvailablePoints 400\n"
                    "expect-text Txt_Dash_Chips 10,010.00\n"
                    "wait 0.4\n" +
                    shot("engage_spin_win.png") +
                    "click CLOSE_SPIN_WIN_POP\n"
                    "wait 0.4\n"
                    "click OPEN_BIG_RECORD\n"
                    "expect-open Spinner_Records\n"
                    "click BTN_RECORD\n"
                    "expect-text PFB_BIG_RECORD/TxtPrice 10\n"
                    "wait 0.3\n" +
                    shot("engage_spin_records.png") +
                    "click Spinner_Records/CLOSE_RECORD\n"
                    "wait 0.4\n"
                    "click CLOSE_SPINNER\n"
                    "wait 0.4\n"
                    // VIP, browsed one level on.
                    "click OPEN_VIP\n"
                    "expect-text TxtUpgradeLevel 0/1000\n"
                    "wait 0.3\n" +
                    shot("engage_vip.png") +
                    "click BTN_LEFT_RIGHT_ARROW_R\n"
                    "expect-text Txt_Privelig_Level \"VIP1 Privileges\"\n"
                    "click CLOSE_VIP\n"
                    "wait 0.4\n"
                    // The daily bonus of day 1.
                    "click OPEN_DAILY_BONUS\n"
                    "expect-open DailyBonus\n"
                    "wait 0.3\n" +
                    shot("engage_daily.png") +
                    "click PFB_DailyBonus_1\n"
                    "expect-open BONUS_CLAIM_POP\n"
                    "expect-text TxtClaimed_Amount 10\n"
                    "expect-text Txt_Dash_Chips 10,020.00\n"
                    "wait 0.3\n" +
                    shot("engage_daily_claimed.png") +
                    "click CLOSE_CLAIMED_MSG\n"
                    "wait 0.4\n"
                    // The welcome mail: read, claimed.
                    "click OPEN_MAIL\n"
                    "expect-text PFB_MAIL_3/TxtMessage \"Welcome to Tavorin!\"\n"
                    "wait 0.3\n" +
                    shot("engage_mail.png") +
                    "click PFB_MAIL_3\n"
                    "expect-open OBJ_Mail_Popup\n"
                    "expect-text Txt_Popup_Bonus 100\n"
                    "wait 0.3\n" +
                    shot("engage_mail_popup.png") +
                    "click BTN_Mail_POPUP_CLAIM\n"
                    "expect-text txtHeader \"BONUS CLAIM\"\n"
                    "expect-text Txt_Dash_Chips 10,120.00\n"
                    "click BTN_OK\n"
                    "wait 0.6\n"
                    "click CLOSE_MAIL\n"
                    "wait 0.4\n"
                    // Notices, ranking, refer and earn.
                    "click OPEN_NOTICE_SC\n"
                    "expect-open Notice\n"
                    "click Hots_Button_Action_3\n"
                    "wait 1\n" +
                    shot("engage_notice.png") +
                    "click CLOSE_NOTICE_SC\n"
                    "wait 0.4\n"
                    "click OPEN_RANKING\n"
                    "expect-text Ranking/OwnLine/TxtRankNo 1\n"
                    "wait 0.6\n" +
                    shot("engage_ranking.png") +
                    "click CLOSE_RANKING\n"
                    "wait 0.4\n"
                    "click OPEN_RefAndEarn_SC\n"
                    "expect-open RefAndEarn\n"
                    "expect-text TxtCurrent_Bonus 0\n"
                    "wait 0.6\n" +
                    shot("engage_refer.png") +
                    "click Button_Action_3\n"
                    "wait-for PFB_MyBonusTime_\n"
                    "wait 0.3\n" +
                    shot("engage_refer_bonus.png") +
                    "click CLOSE_RefAndEarn_SC\n"
                    "wait 0.4\n"
                    // The referral text, copied.
                    "click OPEN_Share_SC\n"
                    "expect-open Share\n"
                    "wait 0.5\n"
                    "click BTN_CopyLink_Share\n"
                    "expect-clipboard-contains \"Download now and get bonus.\"\n"
                    "expect-clipboard-contains \"Use referalCode=\"\n"
                    "expect-open Share/Cop_Alert\n" +
                    shot("engage_share.png") +
                    "click CLOSE_Share_SC\n"
                    "wait 0.4\n"
                    // A new name and picture, in the header at once.
                    "click OPEN_PROFILE\n"
                    "expect-text TxtUserID 100001\n"
                    "wait 0.4\n" +
                    shot("engage_profile.png") +
                    "click BTN_EditName\n"
                    "expect-open NameUpdate_POP\n"
                    "type InputUpdate_Name \"Lucky Ravi\"\n"
                    "click BTN_UPDATE_NAME_OK\n"
                    "expect-text Txt_Dash_Name \"Lucky Ravi\"\n"
                    "click OPEN_AVATAR_SC\n"
                    "wait-for PFB_AVATAR_\n"
                    "wait 1\n" +
                    shot("engage_avatars.png") +
                    "click PFB_AVATAR_\n"
                    "expect-closed AvatarScreen\n"
                    "wait 1.5\n"
                    "click CLOSE_PROFILE\n"
                    "wait 0.6\n" +
                    shot("engage_lobby_after.png") +
                    // At the table the server's winner pop-up slides in over the game.
                    EnterGame("Tile_DragonTiger", "DragonTiger") +
                    // The download's message goes first, so the table is seen whole.
                    "click BTN_OK\n"
                    "expect-closed CommenMSG\n"
                    "expect-text NotyPopup/TxtName \"Lucky Asha\" 30\n"
                    "wait 0.6\n" +
                    shot("engage_winner_table.png");
    return s;
}

struct EngageTour : ClientTest {};

TEST_F(EngageTour, EveryEngagementScreenEndToEnd) {
    tv::nettest::DevServer server(kServerArgs);
    ASSERT_TRUE(server.Start());
    const std::string shots = FreshScreenshots({std::begin(kShots), std::end(kShots)});
    std::ofstream(script) << Script(shots);
    const std::string prefs = tmp + "/prefs.json";
    const std::string err = tmp + "/stderr.txt";

    // Once the client sits at the table, the server announces a big win now
    // and then, as it does when a player wins big anywhere.
    std::atomic<bool> done{false};
    std::thread announcer([&] {
        while (!done && ReadAll(log).find("\"en\":\"DRAGON_TIGER_GAME_INFO\"") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < 30 && !done; ++i) {
            server.Admin("/admin/winner_popup", {{"user_name", "Lucky Asha"},
                                                 {"cta", "Dragon Tiger"},
                                                 {"winning_amount", "25000"},
                                                 {"profile_url", "images/avatars/4.png"},
                                                 {"vip_level", 6}});
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
    });
    int rc =
        RunClient(ClientArgs(server, script, prefs, {"--log", log}), 180, err, {{"XDG_CACHE_HOME", tmp + "/cache"}});
    done = true;
    announcer.join();
    const std::string clientLog = ReadAll(log);
    EXPECT_EQ(rc, 0) << ReadAll(err) << Tail(clientLog, 8000);
    for (const char* n : kShots) EXPECT_GT(ReadAll(shots + "/" + n).size(), 100u * 1024u) << n;

    // The picture was changed and the profile asked for again, so the header
    // shows it: the answer after the change names the new picture.
    const size_t change =
        clientLog.find(R"({"en":"UPDATE_PROFILE","data":{"type":"avatar","profile_url":"images/avatars/1.png"}})");
    ASSERT_NE(change, std::string::npos);
    EXPECT_NE(clientLog.find(R"("profile_url":"images/avatars/1.png")", change + 80), std::string::npos);
    EXPECT_NE(
        clientLog.find("URL >http://127.0.0.1:" + std::to_string(server.port()) + "/images/avatars/1.png", change),
        std::string::npos);
    // Every answer found its screen.
    EXPECT_EQ(clientLog.find("is not loaded"), std::string::npos);
    EXPECT_EQ(clientLog.find("handler failed"), std::string::npos);
}

}  // namespace
