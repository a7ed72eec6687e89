/*
 * Turns the server's crash messages into calls on the scene's objects and sends the player's bet
 * and cash-out the other way. A join answer sets up whichever phase is running; after that the
 * messages carry the round from countdown to flight to crash. The handlers keep little state of
 * their own: they read fields through the jv helpers, fall back or skip when one is unreadable,
 * and check that a target object exists before using it.
 */
#include "games/crash/crash_manager.h"

#include <algorithm>

#include "games/common/server.h"
#include "games/crash/crash_controller.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_player_manager.h"
#include "games/crash/crash_sound_manager.h"
#include "games/crash/crash_timer.h"
#include "games/crash/crash_ui_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "session/state.h"

namespace {

// Looked up afresh on use and possibly null, so callers test it before calling through it.
CrashController* Screen() { return CrashController::Instance; }

// The strip keeps its present contents when "last_win_cards" cannot be read; `where` names the
// message being read.
void ShowHistory(const Json& data, const char* where) {
    if (!Crash_HistoryManager::Inst) return;
    if (auto cards = jv::Arr(data, "last_win_cards", where)) Crash_HistoryManager::Inst->SET_HISTO(*cards);
}

void ShowCashOut(bool on) {
    if (Screen() && Screen()->cashOutButton) Screen()->cashOutButton->SetActive(on);
}

}  // namespace

void Crash_Manager::Awake() {
    Named::Awake();
    if (SocketEventManager::Inst) gamekit::Send(SocketEventManager::Inst->CRASH_GAME_INFO(), "Crash_Manager");
}

// ---- joining ------------------------------------------------------------------------

void Crash_Manager::CRASH_GAME_INFO(const Json& data) {
    static constexpr const char* kWhere = "CRASH_GAME_INFO";
    // Joining during a countdown sets this back to true through START_MAIN_TIMER; joining in
    // mid-flight leaves it false until the next round event that sets it.
    InfoSetup = false;
    const std::string state = jv::Str(data, "game_state", kWhere).value_or("");
    // Runs before the phase is handled, so the bet, wallet and settings have reached the
    // controller by the time the screen is reset or the flight resumes.
    if (Crash_PlayerManager::Inst) Crash_PlayerManager::Inst->SET_PLAYER_DATA(data);
    CrashController* c = Screen();
    if (state == "bet_timer_start") {
        if (Crash_SoundManager::Inst) Crash_SoundManager::Inst->StopSFX();
        if (c) {
            c->ResetGame();
            c->START_SCREEN(true);
        }
        if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "sb");
        START_MAIN_TIMER(data);
    } else if (state == "start_plan") {
        const auto winCard = jv::Float(data, "win_card", kWhere);
        if (winCard) {
            const float timer = jv::Float(data, "timer", kWhere).value_or(*winCard);
            // "win_card" is the total and "timer" what is left of it: 12 and 9 give 3 elapsed. A
            // missing timer counts as the full total, so elapsed is 0, and a timer above the total
            // is clamped to 0 as well.
            const float elapsed = std::max(0.f, *winCard - timer);
            const Json info = jv::Obj(data, "win_info", kWhere).value_or(Json::object());
            if (auto crash = jv::Float(info, "crash_reward", kWhere)) {
                // Copied out as plain numbers because the delayed call runs after this method and
                // its locals are gone; the call also looks the screen up again, since it may no
                // longer exist by then.
                const float crashAt = *crash, total = *winCard;
                // On the next frame, once the screen has seen this one.
                Invoke("FlyRocketDelay", 0, [crashAt, elapsed, total] {
                    if (Screen()) Screen()->FlyRocket(crashAt, elapsed, false, total);
                });
            }
            const Json bet = jv::Obj(data, "bet_info", kWhere).value_or(Json::object());
            // Matches this exact spelling. With another status, or no "bet_info", the button and
            // both flags stay as they were.
            if (jv::StrOr(bet, "status") == "pendding" && c) {
                // The player's bet is in this flight: it can be cashed out, and
                // is lost at the crash if it is not.
                ShowCashOut(true);
                c->isBetting = true;
                c->isCashOut = false;
            }
            if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->NEW_ROUND_START_STOP(0, "");
        }
    }
    // History and the Rejoin flag are handled for any "game_state", including one that matches
    // neither branch.
    ShowHistory(data, kWhere);
    if (GS::Inst) GS::Inst->Rejoin = false;
}

// ---- the round's phases -----------------------------------------------------------------

void Crash_Manager::ShowRound(const Json& data) {
    // A message without "game_id" leaves the id already on screen.
    if (Crash_UI_Manager::Inst && jv::Member(data, "game_id"))
        Crash_UI_Manager::Inst->SetGameID(jv::StrOr(data, "game_id"));
}

void Crash_Manager::INIT_GAME(const Json& data) {
    ShowRound(data);
    if (CrashController* c = Screen()) {
        c->START_SCREEN(true);
        c->ResetGame();
    }
}

// Opens betting for a new round: the chips-played mark, the sounds and the lock of the last round
// are cleared before the countdown starts.
void Crash_Manager::GAME_TIMER_START(const Json& data) {
    ShowRound(data);
    if (Crash_PlayerManager::Inst) Crash_PlayerManager::Inst->Played_Chips = false;
    if (Crash_SoundManager::Inst) Crash_SoundManager::Inst->StopSFX();
    if (Screen()) Screen()->START_SCREEN(true);
    if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->ShowFullLock(false);
    START_MAIN_TIMER(data);
}

// Shared by the join and the new-round event. The countdown gets the same value twice, plus a flag
// that is true below 20: 15 sets it, 20 does not. InfoSetup becomes true even if the timer was
// unreadable.
void Crash_Manager::START_MAIN_TIMER(const Json& data) {
    // Without a readable "timer" the countdown that runs goes on.
    if (auto t = jv::Float(data, "timer", "START_MAIN_TIMER"))
        if (Crash_Timer::Inst) Crash_Timer::Inst->StartTimerAnim(*t, *t, *t < 20);
    InfoSetup = true;
}

void Crash_Manager::CRASH_PLAN_START(const Json& data) {
    static constexpr const char* kWhere = "CRASH_PLAN_START";
    const float timer = jv::Float(data, "timer", kWhere).value_or(0);
    const Json info = jv::Obj(data, "win_info", kWhere).value_or(Json::object());
    const float sec = jv::Float(info, "sec", kWhere).value_or(0);
    const auto crash = jv::Float(info, "crash_reward", kWhere);
    // A missing "timer" or "sec" falls back to 0, but without a crash point no flight is started.
    // The `true` sets this start apart from the join, which passes false.
    if (crash && Screen()) Screen()->FlyRocket(*crash, sec, true, timer);
    InfoSetup = true;
}

void Crash_Manager::CRASH_PLAN_CRASH(const Json& data) {
    // The button goes first, so it is hidden even when the message brings no readable history.
    ShowCashOut(false);
    ShowHistory(data, "CRASH_PLAN_CRASH");
    InfoSetup = true;
}

void Crash_Manager::CRASH_USER_CASH_OUT(const Json& data) {
    static constexpr const char* kWhere = "CRASH_USER_CASH_OUT";
    const std::string name = jv::Str(data, "name", kWhere).value_or("");
    // The multiplier is required, while a missing name is passed on as an empty string.
    if (auto m = jv::Float(data, "crash_reward", kWhere))
        if (Screen()) Screen()->ShowOtherPlayerCashout(name, *m);
    InfoSetup = true;
}

// ---- the player's bet ----------------------------------------------------------------------

void Crash_Manager::CRASH_CASH_IN(const Json& data) {
    // An accepted bet is only logged; nothing on the panel changes here. A refused one arrives in
    // CRASH_CASH_IN_REFUSED instead.
    tv::log::Line("Crash bet taken: game " + jv::StrOr(data, "game_id") + ", " + jv::StrOr(data, "user_name") +
                  ", start " + jv::StrOr(data, "start_point") + ", bet " + jv::StrOr(data, "total_bet_amount") + ", " +
                  jv::StrOr(data, "status"));
}

void Crash_Manager::CRASH_CASH_IN_REFUSED(const Json&) {
    if (Screen()) Screen()->BetRefused();
}

void Crash_Manager::CRASH_CASH_OUT(const Json& data) {
    static constexpr const char* kWhere = "CRASH_CASH_OUT";
    // Anything but "complete", a missing status included, counts as a refusal and returns before
    // the winnings or settings are touched.
    if (jv::Str(data, "status", kWhere).value_or("") != "complete") {
        if (Screen()) Screen()->CashOutRefused();
        return;
    }
    // An unreadable amount skips only the winnings display; the settings below are still applied.
    const auto win = jv::Money(data, "total_win_amount", kWhere);
    if (win && Screen()) Screen()->ShowWinningAmount(*win);
    ApplyConfig(data, kWhere);
}

void Crash_Manager::CRASH_AUTO_REMOVE(const Json& data) { ApplyConfig(data, "CRASH_AUTO_REMOVE"); }

void Crash_Manager::ApplyConfig(const Json& data, const char* kWhere) {
    // No settings (absent or empty): nothing to apply.
    if (!jv::Member(data, "crash_config")) return;
    const Json config = jv::Obj(data, "crash_config", kWhere).value_or(Json::object());
    if (!config.is_object() || config.empty()) return;
    CrashController* c = Screen();
    if (!c) return;
    // The bet amount is taken whenever it is readable, even if the check on "auto_remove" and
    // "mode" below then ends the method.
    if (auto bet = jv::Int(config, "bet_amount", kWhere)) c->SetBetAmountFromServer(*bet);
    const bool remove = jv::Bool(config, "auto_remove", kWhere).value_or(false);
    const std::string mode = jv::Str(config, "mode", kWhere).value_or("");
    if (!remove || mode != "auto") return;
    // Unreadable numbers go in as 0. The settings are stored before
    // StopAutoModeWhenConditionCompleted is called, so the controller already has them when it
    // stops.
    c->SetUserInfoConfigFromServer(
        jv::Float(config, "flee_condition", kWhere).value_or(0), jv::Int(config, "profit_on_stop", kWhere).value_or(0),
        jv::Money(config, "profit_win_amount", kWhere).value_or(0), jv::Int(config, "loss_on_stop", kWhere).value_or(0),
        jv::Money(config, "profit_loss_amount", kWhere).value_or(0), true, mode, true);
    c->StopAutoModeWhenConditionCompleted();
}

void Crash_Manager::USER_SEND_BET(int32_t BetAmount, float flee_condition, int32_t profit_on_stop, int32_t loss_on_stop,
                                  const std::string& mode) {
    // Without a socket manager the bet is dropped silently, with no retry and no change to the
    // panel.
    if (!SocketEventManager::Inst) return;
    gamekit::Send(
        SocketEventManager::Inst->CRASH_CASH_IN(BetAmount, flee_condition, profit_on_stop, loss_on_stop, mode),
        "Crash_Manager");
}

// The request half of the overload pair; the server's answer comes back to the version that takes
// Json.
void Crash_Manager::CRASH_CASH_OUT(float time) {
    if (!SocketEventManager::Inst) return;
    gamekit::Send(SocketEventManager::Inst->CRASH_CASH_OUT(time), "Crash_Manager");
}
