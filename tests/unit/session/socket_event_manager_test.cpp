/*
 * Checks the JSON that SocketEventManager builds for the server, compared as exact text, so that
 * key order, spelling and the choice between number and string all count. The fixture fills a GS
 * and a Config with known values, and the requests that carry device, user or version data pick
 * them up without being passed them. One large table covers the plain form of the requests;
 * smaller tests after it cover escaping, whole numbers, floats and stakes that cannot be read. The
 * last test follows the static Inst pointer, through which the table test reaches the manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "session/state.h"

namespace {

// The three members are built before the constructor's body runs, so the manager already exists
// when the ids and the version are filled in. The requests still show those values, which means
// they are read when a request is built and not when the manager is made. A test may therefore
// change gs or cfg at any point before its call.
class RequestCatalogue : public ::testing::Test {
protected:
    RequestCatalogue() : cfg(ServerType::Live, ConnectionType::WebSocket, "1.5") {
        gs.DEVICE_Type = "android";
        gs.DEVICE_Id = "dev-1";
        gs.OS_Info = "Pixel 7 Handheld";
        gs._userData.Id = "u-42";
        gs._userData.Mobile = "9123456789";
        // This float is what app_version shows on the wire; the float test changes it and sees the
        // new value in the next request.
        cfg.Version = 1.5f;
    }
    // The quiet flag belongs to the log and not to this fixture, so it outlives the test. TearDown
    // has to set it back or later tests in the same process would stay quiet.
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }

    GS gs;
    Config cfg;
    SocketEventManager sem;
};

// One request and the text it must give. The call is kept as a function, so the request is built
// only when the loop reaches the row.
struct Row {
    std::function<Json()> call;
    const char* wire;
};

// Has to be a macro, because the rows join it to their raw strings as neighbouring literals, which
// a variable cannot do. It holds no outer braces and no comma at its ends: a row that adds more
// fields starts its next piece with the comma. The values must agree with those set in the
// fixture's constructor.
#define DEVICE R"("device_type":"android","device_id":"dev-1","android_version":"Pixel 7 Handheld","app_version":1.5)"

TEST_F(RequestCatalogue, EveryRequestHasItsExactWireForm) {
    // Goes through Inst and not through sem, so the table also needs the pointer to be set by the
    // constructor.
    SocketEventManager& m = *SocketEventManager::Inst;
    // The rows fix differences that are easy to level out by mistake. Lobby requests without
    // fields send null as data, while the games' send an empty string. UPDATE_PROFILE names its
    // second field after the type: user_name or profile_url. SUCCESS_DEPOSIT writes refferal_code
    // and MANUAL_PAYMENT writes referal_code. Safe and slot amounts stay text, even " 12" and
    // "2,500", whereas Dragon Tiger stakes are turned into numbers, zero stakes are left out, and
    // three zeros give null for card_details. CRASH_CASH_IN keeps its zeros.
    const std::vector<Row> rows = {
        // Session.
        {[&] { return m.PLAY_AS_GUEST(); }, R"({"en":"PLAY_AS_GUEST","data":{)" DEVICE "}}"},
        {[&] { return m.PLAY_AS_MOBILE_NUMBER("9876543210", "REF7", "tok-1"); },
         R"({"en":"PLAY_AS_MOBILE_NUMBER","data":{)" DEVICE
         R"(,"mobile_number":"9876543210","refferal_code":"REF7","token_id":"tok-1"}})"},
        {[&] { return m.VERIFY_OTP("link", "9876543210", "tok-1"); },
         R"({"en":"VERIFY_OTP","data":{"type":"link","mobile_number":"9876543210","token_id":"tok-1"}})"},
        {[&] { return m.SEND_OTP("login", "9876543210"); },
         R"({"en":"SEND_OTP","data":{"type":"login","mobile_number":"9876543210"}})"},
        {[&] { return m.AppLunchDetails(); },
         R"({"en":"AppLunchDetails","data":{)" DEVICE R"(,"mobile_number":"9123456789"}})"},

        // Lobby.
        {[&] { return m.PROFILE_INFO(); }, R"({"en":"PROFILE_INFO","data":{"_id":"u-42"}})"},
        {[&] { return m.AVATARS(); }, R"({"en":"AVATARS","data":{"_id":"u-42"}})"},
        {[&] { return m.UPDATE_PROFILE("user_name", "Ravi K"); },
         R"({"en":"UPDATE_PROFILE","data":{"type":"user_name","user_name":"Ravi K"}})"},
        {[&] { return m.UPDATE_PROFILE("avatar", "/avatar/3.png"); },
         R"({"en":"UPDATE_PROFILE","data":{"type":"avatar","profile_url":"/avatar/3.png"}})"},
        {[&] { return m.DEPOSIT_LISTS(""); }, R"({"en":"DEPOSIT_LISTS","data":{"title":""}})"},
        {[&] { return m.SUCCESS_DEPOSIT("st-1", "Gold", "REF7"); },
         R"({"en":"SUCCESS_DEPOSIT","data":{"deposit_id":"st-1","plan_id":"Gold","refferal_code":"REF7"}})"},
        {[&] { return m.SUPPORTS(); }, R"({"en":"SUPPORTS","data":null})"},
        {[&] { return m.MANUAL_PAYMENT_INFO(); }, R"({"en":"MANUAL_PAYMENT_INFO","data":null})"},
        {[&] { return m.MANUAL_PAYMENT("ss/77.png", "500", "st-1", "Gold", "REF7"); },
         R"({"en":"MANUAL_PAYMENT","data":{"ss_url":"ss/77.png","deposit_id":"st-1","plan_id":"Gold",)"
         R"("referal_code":"REF7","amount":"500"}})"},
        {[&] { return m.RECORDS("withdraw", 2); }, R"({"en":"RECORDS","data":{"filter":"withdraw","page":2}})"},
        {[&] { return m.REFER_INFO(); }, R"({"en":"REFER_INFO","data":null})"},
        {[&] { return m.SAFE_INFO(); }, R"({"en":"SAFE_INFO","data":null})"},
        {[&] { return m.SAFE_TAKE_IN("500"); }, R"({"en":"SAFE_TAKE_IN","data":{"take_in_amount":"500"}})"},
        {[&] { return m.SAFE_TAKE_OUT(" 12"); }, R"({"en":"SAFE_TAKE_OUT","data":{"take_out_amount":" 12"}})"},
        {[&] { return m.VIP_INFO(); }, R"({"en":"VIP_INFO","data":null})"},
        {[&] { return m.REFER_BONUS_CLAIM(); }, R"({"en":"REFER_BONUS_CLAIM","data":null})"},
        {[&] { return m.DAILY_BONUS_INFO(); }, R"({"en":"DAILY_BONUS_INFO","data":null})"},
        {[&] { return m.DAILY_BONUS_COLLECT(); }, R"({"en":"DAILY_BONUS_COLLECT","data":null})"},
        {[&] { return m.WEEKLY_BONUS_COLLECT(); }, R"({"en":"WEEKLY_BONUS_COLLECT","data":null})"},
        {[&] { return m.MONTHLY_BONUS_COLLECT(); }, R"({"en":"MONTHLY_BONUS_COLLECT","data":null})"},
        {[&] { return m.LEVEL_BONUS_COLLECT(); }, R"({"en":"LEVEL_BONUS_COLLECT","data":null})"},
        {[&] { return m.RANK_LISTS(); }, R"({"en":"RANK_LISTS","data":null})"},
        {[&] { return m.MAIL_LISTS("Channel"); }, R"({"en":"MAIL_LISTS","data":{"type":"Channel"}})"},
        {[&] { return m.MAIL_INFO("m-1"); }, R"({"en":"MAIL_INFO","data":{"mail_id":"m-1"}})"},
        {[&] { return m.MAIL_BONUS_CLAIM("m-2"); }, R"({"en":"MAIL_BONUS_CLAIM","data":{"mail_id":"m-2"}})"},
        {[&] { return m.MAIL_REMOVE("m-3"); }, R"({"en":"MAIL_REMOVE","data":{"mail_id":"m-3"}})"},
        {[&] { return m.WITHDRAW_INFO("upi"); }, R"({"en":"WITHDRAW_INFO","data":{"type":"upi"}})"},
        {[&] { return m.WITHDRAW_PLACE("bank", "250"); },
         R"({"en":"WITHDRAW_PLACE","data":{"via_withdraw":"bank","amount":"250"}})"},
        {[&] { return m.BANK_ADD("001122", "Ravi K", "SBIN0001", "SBI", "r@example.com"); },
         R"({"en":"BANK_ADD","data":{"account_no":"001122","bank_user_name":"Ravi K","ifsc_code":"SBIN0001",)"
         R"("bank_name":"SBI","email":"r@example.com"}})"},
        {[&] { return m.UPI_ADD("Ravi K", "ravi@upi", "9876543210"); },
         R"({"en":"UPI_ADD","data":{"name":"Ravi K","upi_id":"ravi@upi","mobile":"9876543210"}})"},
        {[&] { return m.SPINNER_INFO("silver"); }, R"({"en":"SPINNER_INFO","data":{"type":"silver"}})"},
        {[&] { return m.SPINNER_START("gold"); }, R"({"en":"SPINNER_START","data":{"type":"gold"}})"},
        {[&] { return m.SPINNER_RECORDS(); }, R"({"en":"SPINNER_RECORDS","data":null})"},
        {[&] { return m.SPINNER_BIG_WINS(); }, R"({"en":"SPINNER_BIG_WINS","data":null})"},
        {[&] { return m.SPINNER_RECORD_CLOSE(); }, R"({"en":"SPINNER_RECORD_CLOSE","data":null})"},
        {[&] { return m.REFER_RULE_INFO(); }, R"({"en":"REFER_RULE_INFO","data":null})"},
        {[&] { return m.REFER_REFERREL_LISTS(1); }, R"({"en":"REFER_REFERREL_LISTS","data":{"page":1}})"},
        {[&] { return m.GET_BONUS_ERN_LIST("last_month", 1); },
         R"({"en":"GET_BONUS_ERN_LIST","data":{"filter":"last_month","page":1}})"},
        {[&] { return m.GET_BONUS_RECORD(1); }, R"({"en":"GET_BONUS_RECORD","data":{"page":1}})"},
        {[&] { return m.NOTICE_LISTS("", "hot"); }, R"({"en":"NOTICE_LISTS","data":{"title":"","header":"hot"}})"},

        // Dragon Tiger: arguments come as dragon, tie, tiger; the wire order is dragon, tiger, tie.
        {[&] { return m.DRAGON_TIGER_GAME_INFO(); }, R"({"en":"DRAGON_TIGER_GAME_INFO","data":""})"},
        {[&] { return m.DRAGON_TIGER_PLACE_BET("0", "100", "0"); },
         R"({"en":"DRAGON_TIGER_PLACE_BET","data":{"card_details":{"tie":100}}})"},
        {[&] { return m.DRAGON_TIGER_PLACE_BET("50", "20", "30"); },
         R"({"en":"DRAGON_TIGER_PLACE_BET","data":{"card_details":{"dragon":50,"tiger":30,"tie":20}}})"},
        {[&] { return m.DRAGON_TIGER_PLACE_BET("0", "0", "0"); },
         R"({"en":"DRAGON_TIGER_PLACE_BET","data":{"card_details":null}})"},
        {[&] { return m.DRAGON_TIGER_JOINED_USER_LISTS(); }, R"({"en":"DRAGON_TIGER_JOINED_USER_LISTS","data":""})"},
        {[&] { return m.DRAGON_TIGER_RESULT_HISTORY(); }, R"({"en":"DRAGON_TIGER_RESULT_HISTORY","data":""})"},
        {[&] { return m.DRAGON_TIGER_CLOSE_GAME(); }, R"({"en":"DRAGON_TIGER_CLOSE_GAME","data":""})"},

        // Roulette.
        {[&] { return m.ROULETTE_GAME_INFO(); }, R"({"en":"ROULETTE_GAME_INFO","data":""})"},
        {[&] { return m.ROULETTE_PLACE_BET("17", 100); },
         R"({"en":"ROULETTE_PLACE_BET","data":{"card_details":{"17":100}}})"},
        {[&] { return m.ROULETTE_PLACE_BET("1st_12", 500); },
         R"({"en":"ROULETTE_PLACE_BET","data":{"card_details":{"1st_12":500}}})"},
        {[&] { return m.ROULETTE_JOINED_USER_LISTS(); }, R"({"en":"ROULETTE_JOINED_USER_LISTS","data":""})"},
        {[&] { return m.ROULETTE_CLOSE_GAME(); }, R"({"en":"ROULETTE_CLOSE_GAME","data":""})"},

        // Crash.
        {[&] { return m.CRASH_GAME_INFO(); }, R"({"en":"CRASH_GAME_INFO","data":""})"},
        {[&] { return m.CRASH_CASH_IN(500, 2.5f, 0, 0, "manual"); },
         R"({"en":"CRASH_CASH_IN","data":{"amount":500,"flee_condition":2.5,"profit_on_stop":0,"loss_on_stop":0,)"
         R"("mode":"manual"}})"},
        {[&] { return m.CRASH_CASH_OUT(3.25f); }, R"({"en":"CRASH_CASH_OUT","data":{"time":3.25}})"},
        {[&] { return m.CRASH_RESULT_HISTORY(); }, R"({"en":"CRASH_RESULT_HISTORY","data":""})"},
        {[&] { return m.CRASH_CLOSE_GAME(); }, R"({"en":"CRASH_CLOSE_GAME","data":""})"},

        // Slots.
        {[&] { return m.SLOT_GAME_INFO(); }, R"({"en":"SLOT_GAME_INFO","data":""})"},
        {[&] { return m.SLOT_START_SPIN(false, "100", "9"); },
         R"({"en":"SLOT_START_SPIN","data":{"bet":"100","lines":"9","auto_play":false}})"},
        {[&] { return m.SLOT_START_SPIN(true, "2,500", "1"); },
         R"({"en":"SLOT_START_SPIN","data":{"bet":"2,500","lines":"1","auto_play":true}})"},
        {[&] { return m.SLOT_STOP_SPIN(); }, R"({"en":"SLOT_STOP_SPIN","data":""})"},
        {[&] { return m.SLOT_NEW_LUCKY_USERS(); }, R"({"en":"SLOT_NEW_LUCKY_USERS","data":""})"},
        {[&] { return m.SLOT_LUCKY_USERS_HISTORY(); }, R"({"en":"SLOT_LUCKY_USERS_HISTORY","data":""})"},
        {[&] { return m.SLOT_CLOSE_GAME(); }, R"({"en":"SLOT_CLOSE_GAME","data":""})"},
    };
    // EXPECT carries on after a mismatch, so one run shows every row that differs. The event name
    // inside the text tells which row it was.
    for (const auto& row : rows) EXPECT_EQ(row.call().dump(), row.wire);
}

TEST_F(RequestCatalogue, TextsAreEscapedAndSentAsTyped) {
    EXPECT_EQ(sem.SAFE_TAKE_IN("5\"0\\0").dump(), R"({"en":"SAFE_TAKE_IN","data":{"take_in_amount":"5\"0\\0"}})");
    EXPECT_EQ(sem.UPDATE_PROFILE("user_name", "रवि").dump(),
              R"({"en":"UPDATE_PROFILE","data":{"type":"user_name","user_name":"रवि"}})");
}

// A float holds every whole number only up to 16777216. If an amount passed through one on its
// way, 16777217 would go out as 16777216, and 123456789 as 123456792. These values show that whole
// numbers keep their own type down to the text.
TEST_F(RequestCatalogue, IntsStayExactAboveTheFloatRange) {
    // The two limits are the ends of a 32-bit int. The lower one is written as a subtraction
    // because 2147483648 alone does not fit an int, so putting a minus before it would give a
    // wider type.
    EXPECT_EQ(sem.CRASH_CASH_IN(16777217, 1.01f, 2147483647, -2147483647 - 1, "auto").dump(),
              R"({"en":"CRASH_CASH_IN","data":{"amount":16777217,"flee_condition":1.01,)"
              R"("profit_on_stop":2147483647,"loss_on_stop":-2147483648,"mode":"auto"}})");
    EXPECT_EQ(sem.RECORDS("other", 16777219).dump(), R"({"en":"RECORDS","data":{"filter":"other","page":16777219}})");
    EXPECT_EQ(sem.ROULETTE_PLACE_BET("0", 123456789).dump(),
              R"({"en":"ROULETTE_PLACE_BET","data":{"card_details":{"0":123456789}}})");
    // This stake comes in as text, so the conversion from text must not go through a float either.
    EXPECT_EQ(sem.DRAGON_TIGER_PLACE_BET("16777217", "0", "0").dump(),
              R"({"en":"DRAGON_TIGER_PLACE_BET","data":{"card_details":{"dragon":16777217}}})");
}

// A float is written with the fewest digits that read back as the same float. Widened to double
// first, 0.1f would come out as 0.10000000149011612. Whole values keep their ".0", so the field
// still looks like a fraction to the reader, and very small ones use an exponent.
TEST_F(RequestCatalogue, FloatsGoOutAsTheirShortestDecimal) {
    const struct {
        float v;
        const char* wire;
    } cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {2.0f, "2.0"},
        {12.345678f, "12.345678"},
        {0.3f, "0.3"},
        {1e-7f, "1e-07"},
        {16777217.0f, "16777216.0"},  // the float itself holds 16777216
    };
    for (const auto& c : cases)
        EXPECT_EQ(sem.CRASH_CASH_OUT(c.v).dump(),
                  std::string(R"({"en":"CRASH_CASH_OUT","data":{"time":)") + c.wire + "}}")
            << c.v;

    // The version takes the same path as the other floats; as a double, 1.1f would show as
    // 1.100000023841858.
    cfg.Version = 1.1f;
    EXPECT_EQ(sem.PLAY_AS_GUEST()["data"]["app_version"].dump(), "1.1");
}

// Letters, an empty text, a fraction and a number far above the int range each make the whole
// result null, even though the other two stakes are fine. This differs from three zero stakes,
// which still give a request, with null inside it as card_details. A caller can thus tell "nothing
// was built" from "no stakes".
TEST_F(RequestCatalogue, DragonTigerBetThatIsNotAWholeNumberIsNotBuilt) {
    for (const char* bad : {"abc", "", "10.5", "99999999999"})
        EXPECT_TRUE(sem.DRAGON_TIGER_PLACE_BET("0", bad, "0").is_null()) << '"' << bad << '"';
}

// The manager made last takes over Inst. When it goes, the pointer becomes null and does not
// return to the earlier manager, although sem is still alive here. After a second manager has come
// and gone, Inst must therefore be tested for null or set by making a new one.
TEST_F(RequestCatalogue, InstanceIsReachableWhileItLives) {
    EXPECT_EQ(SocketEventManager::Inst, &sem);
    {
        SocketEventManager other;
        EXPECT_EQ(SocketEventManager::Inst, &other);
    }
    EXPECT_EQ(SocketEventManager::Inst, nullptr);
}

}  // namespace
