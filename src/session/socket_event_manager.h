#pragma once
// Builds every request the client sends to the game server. Each builder is
// named after its event and returns a fresh envelope {"en": ..., "data": ...};
// nothing here sends. Callers hand the result to SocketHandler::SendData.
//
// "data" is an object with the members in wire order, the empty text "" for
// the field-less game-scene requests, or null for the other field-less
// requests. Ints go out as JSON integers and floats as the shortest decimal
// that reads back to the same float, so neither loses digits on the way.
#include <cstdint>
#include <string>

#include "platform/json/json.h"

class SocketEventManager {
public:
    static SocketEventManager* Inst;

    SocketEventManager();
    ~SocketEventManager();
    SocketEventManager(const SocketEventManager&) = delete;
    SocketEventManager& operator=(const SocketEventManager&) = delete;

    // Session.
    Json PLAY_AS_GUEST() const;
    Json PLAY_AS_MOBILE_NUMBER(const std::string& TxtMobileNo, const std::string& refcode,
                               const std::string& TokenID) const;
    Json VERIFY_OTP(const std::string& type, const std::string& TxtMobileNo, const std::string& TokenID) const;
    Json SEND_OTP(const std::string& GetOtp_Type, const std::string& TxtMobileNo) const;
    Json AppLunchDetails() const;

    // Lobby.
    Json PROFILE_INFO() const;
    Json AVATARS() const;
    Json UPDATE_PROFILE(const std::string& type, const std::string& actiondata) const;
    Json DEPOSIT_LISTS(const std::string& Title) const;
    Json SUCCESS_DEPOSIT(const std::string& id, const std::string& plan, const std::string& refcode) const;
    Json SUPPORTS() const;
    Json MANUAL_PAYMENT_INFO() const;
    // selected_ID, selected_Plan and refcode are the shop's current store id,
    // pack name and referral-code input (Shop.selected_ID, Shop.selected_Plan,
    // InputRefralCode); the shop passes them in.
    Json MANUAL_PAYMENT(const std::string& url, const std::string& amount, const std::string& selected_ID,
                        const std::string& selected_Plan, const std::string& refcode) const;
    Json RECORDS(const std::string& filter, int32_t page) const;
    Json REFER_INFO() const;
    Json SAFE_INFO() const;
    Json SAFE_TAKE_IN(const std::string& TakeInAmount) const;
    Json SAFE_TAKE_OUT(const std::string& TakeOutAmount) const;
    Json VIP_INFO() const;
    Json REFER_BONUS_CLAIM() const;
    Json DAILY_BONUS_INFO() const;
    Json DAILY_BONUS_COLLECT() const;
    Json WEEKLY_BONUS_COLLECT() const;
    Json MONTHLY_BONUS_COLLECT() const;
    Json LEVEL_BONUS_COLLECT() const;
    Json RANK_LISTS() const;
    Json MAIL_LISTS(const std::string& title) const;
    Json MAIL_INFO(const std::string& _id) const;
    Json MAIL_BONUS_CLAIM(const std::string& _id) const;
    Json MAIL_REMOVE(const std::string& _id) const;
    Json WITHDRAW_INFO(const std::string& type) const;
    Json WITHDRAW_PLACE(const std::string& type, const std::string& amount) const;
    Json BANK_ADD(const std::string& accno, const std::string& uname, const std::string& ifsc,
                  const std::string& BankName, const std::string& email) const;
    Json UPI_ADD(const std::string& username, const std::string& upiID, const std::string& mobile) const;
    Json SPINNER_INFO(const std::string& SpinnerType) const;
    Json SPINNER_START(const std::string& SpinnerType) const;
    Json SPINNER_RECORDS() const;
    Json SPINNER_BIG_WINS() const;
    Json SPINNER_RECORD_CLOSE() const;
    Json REFER_RULE_INFO() const;
    Json REFER_REFERREL_LISTS(int32_t page) const;
    Json GET_BONUS_ERN_LIST(const std::string& filter, int32_t page) const;
    Json GET_BONUS_RECORD(int32_t page) const;
    Json NOTICE_LISTS(const std::string& title, const std::string& headerType) const;

    // Dragon Tiger. The amounts are decimal texts; a side whose text is "0"
    // is left out. An amount that is not a whole number gives a null result
    // (and a log line) so that no half-built bet is sent.
    Json DRAGON_TIGER_GAME_INFO() const;
    Json DRAGON_TIGER_PLACE_BET(const std::string& dragon, const std::string& tie, const std::string& tiger) const;
    Json DRAGON_TIGER_JOINED_USER_LISTS() const;
    Json DRAGON_TIGER_RESULT_HISTORY() const;
    Json DRAGON_TIGER_CLOSE_GAME() const;

    // Roulette. Selected_Bet_Amount is Roullate_Manager's chosen chip value.
    Json ROULETTE_GAME_INFO() const;
    Json ROULETTE_PLACE_BET(const std::string& betID, int32_t Selected_Bet_Amount) const;
    Json ROULETTE_JOINED_USER_LISTS() const;
    Json ROULETTE_CLOSE_GAME() const;

    // Crash.
    Json CRASH_GAME_INFO() const;
    Json CRASH_CASH_IN(int32_t amount, float flee_condition, int32_t profit_on_stop, int32_t loss_on_stop,
                       const std::string& mode) const;
    Json CRASH_CASH_OUT(float time) const;
    Json CRASH_RESULT_HISTORY() const;
    Json CRASH_CLOSE_GAME() const;

    // Slots. bet and lines are the texts on the slot's bet and lines displays
    // (Slot_UI_Manager.Txt_Bet, Txt_Line), sent as shown.
    Json SLOT_GAME_INFO() const;
    Json SLOT_START_SPIN(bool auto_play, const std::string& bet, const std::string& lines) const;
    Json SLOT_STOP_SPIN() const;
    Json SLOT_NEW_LUCKY_USERS() const;
    Json SLOT_LUCKY_USERS_HISTORY() const;
    Json SLOT_CLOSE_GAME() const;
};
