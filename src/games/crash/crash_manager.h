#pragma once
// The Crash round's conductor: it hears every crash event the dispatcher
// routes to the scene and drives the flight screen and betting panel
// (CrashController), the countdown (Crash_Timer), the result strip and the
// player strip. It asks for the round ("CRASH_GAME_INFO") the moment it is
// created, and joins the round in whatever phase that answer finds it:
// the countdown restarts from the time left, a flight resumes where its
// elapsed time puts it.
#include <cstdint>
#include <string>

#include "games/common/named.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class Crash_Manager : public gamekit::Named<Crash_Manager, tv::Behaviour> {
public:
    // The chip-box selection (Crash_EventSetup::_DT_BetSelect); the round
    // flow does not read it.
    int32_t Selected_Bet_Amount = 0;
    tv::Node* Selected_Bet_Ring = nullptr;
    tv::Node* Selected_Bet_Tick = nullptr;
    // False while a join answer is applied, true once a round event has been.
    bool InfoSetup = false;

    void Awake() override;

    // Server events.
    void CRASH_GAME_INFO(const Json& data);
    void INIT_GAME(const Json& data);         // "CRASH_INIT_GAME"
    void GAME_TIMER_START(const Json& data);  // "CRASH_GAME_TIMER_START"
    void START_MAIN_TIMER(const Json& data);
    void CRASH_PLAN_START(const Json& data);
    void CRASH_PLAN_CRASH(const Json& data);
    void CRASH_USER_CASH_OUT(const Json& data);
    void CRASH_CASH_IN(const Json& data);
    // "CRASH_CASH_IN" with "err" true, after the dispatcher's toast.
    void CRASH_CASH_IN_REFUSED(const Json& data);
    void CRASH_CASH_OUT(const Json& data);
    void CRASH_AUTO_REMOVE(const Json& data);

    // Requests.
    void USER_SEND_BET(int32_t BetAmount, float flee_condition, int32_t profit_on_stop, int32_t loss_on_stop,
                       const std::string& mode);
    void CRASH_CASH_OUT(float time);

private:
    // The player's crash settings the server sends back with a cash-out or
    // a stop of automatic betting.
    void ApplyConfig(const Json& data, const char* where);
    void ShowRound(const Json& data);
};
