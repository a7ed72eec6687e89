/*
 * Turns the Roulette server's events into calls on the scene's other parts: the timer, the
 * pop-ups, the recent numbers, the seats and the wheel. A round runs through GAME_TIMER_START,
 * START_SPIN and WINNER_DECLARE, while JOIN_OLD_GAME enters at the phase that "game_state" names.
 * A bet takes two steps: the click announces a spot on the hub, and the spot that knows its name
 * calls USER_SEND_BET. Parts are reached through their Inst pointers, which are tested first, so
 * an absent part skips its own step and the rest goes on.
 */
#include "games/roulette/rl_manager.h"

#include "games/common/server.h"
#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_history_manager.h"
#include "games/roulette/rl_number_clicked.h"
#include "games/roulette/rl_player_manager.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_spin_wheel.h"
#include "games/roulette/rl_timer.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "session/socket_event_manager.h"
#include "session/state.h"

namespace {
// A joining player who comes in with more than this many seconds of the spin
// left still sees the wheel turn; later, the wait pop-up.
constexpr float kSpinStillShown = 17;

void PlayAnim(tv::Node* n, const char* state) {
    if (n) n->Anim().Play(*n, state);
}
}  // namespace

// The join request is a lambda, so the socket manager is looked up when the request is made, not
// when the table is constructed. Without a manager it gives a default Json.
Roullate_Manager::Roullate_Manager()
    : Named({.events = "ROULETTE",
             .name = "Roullate_Manager",
             .hub = &Roullate_EventSetup::Hub(),
             .joinRequest =
                 [] { return SocketEventManager::Inst ? SocketEventManager::Inst->ROULETTE_GAME_INFO() : Json(); },
             .payoutSound = {rl_sfx::Payout},
             .clearAfter = 3.0}) {}

// Without a readable "game_id" the id of the earlier message is kept and shown again.
void Roullate_Manager::ShowGameID(const Json& data, const char* where) {
    if (auto id = jv::Str(data, "game_id", where)) GameID = *id;
    if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->SetGameID(GameID);
}

void Roullate_Manager::Status(const std::string& text) {
    if (Roullate_Timer::Inst) Roullate_Timer::Inst->SetStatus(text);
}

// ---- joining and the round's phases -----------------------------------------------------

void Roullate_Manager::JOIN_OLD_GAME(const Json& data) {
    static constexpr const char* kWhere = "ROULETTE_GAME_INFO";
    // Lowered while the snapshot is applied. Only START_MAIN_TIMER raises it here, so after
    // "winner_declare_done" or an unknown state it is still false on return.
    InfoSetup = false;
    const std::string state = jv::Str(data, "game_state", kWhere).value_or("");
    // A missing timer counts as 0, which sends a join during the spin to the wait pop-up.
    const float t = jv::Float(data, "timer", kWhere).value_or(0);
    ShowGameID(data, kWhere);
    const auto winCard = jv::Int(data, "win_card", kWhere);
    if (Roullate_UI_Manager::Inst)
        if (const Json* total = jv::Member(data, "disp_user_total_bet"))
            Roullate_UI_Manager::Inst->SetTotalBet(jv::Text(*total));

    if (Roullate_PlayerManager::Inst) Roullate_PlayerManager::Inst->SET_PLAYER_DATA(data);
    // A missing list is passed on as a default Json, so SET_HISTO decides what that means, and a
    // refusal is logged without stopping the join.
    if (Roullate_History_Manager::Inst) {
        const Json* list = jv::Member(data, "last_win_cards");
        std::string failure;
        if (!Roullate_History_Manager::Inst->SET_HISTO(list ? *list : Json(), &failure))
            tv::log::Line(std::string(kWhere) + ": recent numbers: " + failure);
    }

    auto* ui = Roullate_UI_Manager::Inst;
    if (state == "game_timer_start") {
        Status("Start Betting");
        START_MAIN_TIMER(data, "M");
    } else if (state == "start_spin") {
        Status("Free Time");
        START_MAIN_TIMER(data, "N");
        // The comparison is strict: with 20 s left the wheel plays, with exactly 17 s the pop-up
        // shows. A long enough timer without a readable "win_card" gives neither.
        if (t > kSpinStillShown) {
            if (winCard && RouletteSpinWheel::Inst) RouletteSpinWheel::Inst->Play(*winCard);
        } else if (ui) {
            ui->Wait_Next_Round_POP(1);
        }
    } else if (state == "winner_declare_done") {
        Status("Open Time");
        if (ui) ui->Wait_Next_Round_POP(1);
    }

    // Done for whatever state was named, as long as "win_card" could be read. The wheel leaves the
    // ball alone for a number without a pocket.
    if (winCard && RouletteSpinWheel::Inst) RouletteSpinWheel::Inst->SET_FIRST_BALL(*winCard);
    if (GS::Inst) GS::Inst->Rejoin = false;
}

void Roullate_Manager::INIT_GAME(const Json& data) {
    Status("Open Time");
    START_MAIN_TIMER(data, "N");
    // GAME_TIMER_START makes the matching call with 0 when betting opens.
    if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->Wait_Next_Round_POP(1);
    if (Roullate_PlayerManager::Inst) Roullate_PlayerManager::Inst->REFRESH_PLAYER_DATA(data);
}

void Roullate_Manager::GAME_TIMER_START(const Json& data) {
    Roullate_EventSetup::PFB_COIN_ROULLATE();
    auto* ui = Roullate_UI_Manager::Inst;
    if (ui) {
        ui->NEW_ROUND_START_STOP(1, "sb");
        ui->Wait_Next_Round_POP(0);
    }
    ShowGameID(data, "ROULETTE_GAME_TIMER_START");
    // The same text that ClearTable writes after a payout, so a round whose payout was never seen
    // also starts from "0".
    if (ui) ui->SetTotalBet("0");
    Status("Start Betting");
    START_MAIN_TIMER(data, "M");
}

void Roullate_Manager::START_MAIN_TIMER(const Json& data, const std::string& type) {
    // Without a readable "timer" the old countdown keeps running; bets are
    // still taken, since the table is live.
    if (auto t = jv::Float(data, "timer", "START_MAIN_TIMER"))
        if (Roullate_Timer::Inst) Roullate_Timer::Inst->START_TIMER(*t, type);
    // Raised for "N" as well as "M", and outside the tests above, so neither an unreadable timer
    // nor an absent Roullate_Timer keeps it down.
    InfoSetup = true;
}

// The winning number comes with the start of the spin, so the wheel runs its whole sequence
// towards a known pocket. An unreadable number skips the wheel only: the zoom and the countdown
// still start.
void Roullate_Manager::START_SPIN(const Json& data) {
    Status("Free Time");
    // A number the wheel has no pocket for spins nothing (the wheel says so).
    if (auto n = jv::Int(data, "win_card", "ROULETTE_START_SPIN"))
        if (RouletteSpinWheel::Inst) RouletteSpinWheel::Inst->Play(*n);
    PlayAnim(TableZoomAnim, "Table_Anim_Start");
    START_MAIN_TIMER(data, "N");
}

void Roullate_Manager::WINNER_DECLARE(const Json& data) {
    static constexpr const char* kWhere = "ROULETTE_WINNER_DECLARE";
    PlayAnim(TableZoomAnim, "Table_Anim_Stop");
    // A missing slot list becomes an empty array: no spot glows, and the recent numbers are still
    // updated below.
    Hendle_HightLight_Glow_Anim(jv::Arr(data, "all_winner_slots", kWhere).value_or(Json::array()));
    std::string failure;
    const Json* list = jv::Member(data, "last_win_cards");
    // An absent history part and a refused list end in the same log line. SET_HISTO's return value
    // is not used here; an empty failure text counts as success.
    if (!Roullate_History_Manager::Inst)
        failure = "no recent numbers on the table";
    else
        Roullate_History_Manager::Inst->SET_HISTO(list ? *list : Json(), &failure);
    if (!failure.empty()) tv::log::Line("History issue :" + failure);
}

// ---- the player's bets and the winning spots -----------------------------------------------

void Roullate_Manager::ON_SEND_BET_Box_Click(const std::string& betId) {
    gamekit::PlaySFX(rl_sfx::Click);
    // The hub carries node names, not bet ids, because each spot compares the announcement with
    // its own node name: "7" goes out as "7_b".
    Roullate_EventSetup::BetSelect_SEND(rl_bets::SpotName(betId));
}

// Called by the spot that recognises its name, so the stake is Selected_Bet_Amount at that moment.
// Without a socket manager nothing is sent.
void Roullate_Manager::USER_SEND_BET(const std::string& betId) {
    if (!SocketEventManager::Inst) return;
    gamekit::Send(SocketEventManager::Inst->ROULETTE_PLACE_BET(betId, Selected_Bet_Amount), "Roullate_Manager");
}

void Roullate_Manager::RESET_ALL_BOX_GLOW() { Roullate_EventSetup::RESET_ALL_GLOW(); }

void Roullate_Manager::Hendle_HightLight_Glow_Anim(const Json& winnerSlots) {
    if (!winnerSlots.is_array()) return;
    for (const Json& slot : winnerSlots) {
        // Slots are compared as text with the id without "_b", so slot "7" lights the node "7_b".
        // A slot that matches no spot is passed over.
        const std::string id = jv::Text(slot);
        for (Roullate_NumberClicked* spot : All_HightLight_Glow_OBJ)
            if (spot && spot->BetId() == id) PlayAnim(spot->Glow_Anim, "Glow_HightLight_Anim");
    }
}

void Roullate_Manager::WIN_NO_SOUND(const std::string& number) {
    auto n = jv::ParseInt(number);
    // Only the plain spelling passes: even if "07" is read as 7, it comes back as "7" and differs,
    // so nothing plays. The upper limit matters because effects above 36 are not number calls; 38
    // is the click.
    if (!n || *n < 0 || *n > 36 || std::to_string(*n) != number) return;
    gamekit::PlaySFX(*n);
}

// ---- the table -------------------------------------------------------------------------------

tv::Node* Roullate_Manager::SpotNamed(const std::string& name) const {
    // Expects a node name such as "7_b"; callers holding a bet id convert it with
    // rl_bets::SpotName first. Empty entries in the list are skipped.
    for (Roullate_NumberClicked* spot : All_HightLight_Glow_OBJ)
        if (spot && spot->node->name == name) return spot->node;
    return nullptr;
}

tv::Node* Roullate_Manager::GatherPoint() const {
    return Roullate_UI_Manager::Inst ? Roullate_UI_Manager::Inst->_TotalVBet_Chip_Icon : nullptr;
}

// Resets only the total. The spots' highlights stay until the hub's reset or the next announced
// bet.
void Roullate_Manager::ClearTable() {
    if (Roullate_UI_Manager::Inst) Roullate_UI_Manager::Inst->SetTotalBet("0");
}
