/*
 * Takes a table through a Dragon Tiger round as the server's messages come in, passing their data
 * on to the player, history, timer and UI singletons, which are tested for null first.
 * JOIN_OLD_GAME sets up a table already in play, while INIT_GAME, GAME_TIMER_START, START_SPIN and
 * WINNER_DECLARE handle the phases of a round. A missing field gets a fallback or is skipped, so a
 * phase still runs to its end. Win_Side, stored by WINNER_DECLARE, tells GatherPoint which side's
 * anchor to return; USER_SEND_BET works the other way and sends the player's bet out.
 */
#include "games/dragon_tiger/dt_manager.h"

#include <algorithm>

#include "games/common/server.h"
#include "games/dragon_tiger/dt_card_view.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_timer.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/tween/tween.h"
#include "session/socket_event_manager.h"
#include "session/state.h"

namespace {
// A missing or unfit field gives an empty array, and SET_HISTO then leaves the strip as it is.
Json ArrayOrEmpty(const Json& data, const char* key, const char* where) {
    return jv::Arr(data, key, where).value_or(Json::array());
}
}  // namespace

DT_Manager::DT_Manager()
    : Named({.events = "DRAGON_TIGER",
             .name = "DT_Manager",
             .hub = &DT_EventSetup::Hub(),
             .joinRequest =
                 [] { return SocketEventManager::Inst ? SocketEventManager::Inst->DRAGON_TIGER_GAME_INFO() : Json(); },
             .payoutSound = {dt_sfx::Payout},
             .clearAfter = 1.5}) {}

void DT_Manager::ShowGameID(const Json& data, const char* where) {
    // Without an id the last known one stays and is shown again.
    if (auto id = jv::Str(data, "game_id", where)) GameID = *id;
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->SetGameID(GameID);
}

// ---- joining and the round's phases -------------------------------------------

void DT_Manager::JOIN_OLD_GAME(const Json& data) {
    // InfoSetup is false while the table is being filled and turns true in START_MAIN_TIMER, which
    // is therefore called after the seats, the history and the totals.
    InfoSetup = false;
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Fir_Anim(true);
    ShowGameID(data, "DRAGON_TIGER_GAME_INFO");
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->SET_PLAYER_DATA(data);
    if (DT_HistoryManager::Inst)
        DT_HistoryManager::Inst->SET_HISTO(ArrayOrEmpty(data, "last_win_cards", "DRAGON_TIGER_GAME_INFO"));
    if (DT_UI_Manager::Inst)
        if (auto totals = jv::Obj(data, "dis_total_bet_on_cards", "DRAGON_TIGER_GAME_INFO"))
            DT_UI_Manager::Inst->SET_PLAYED_TOTAL_CHIPS(jv::Doc::FromJson(*totals));
    START_MAIN_TIMER(data);
    if (GS::Inst) GS::Inst->Rejoin = false;
}

void DT_Manager::INIT_GAME(const Json& data) {
    if (DT_UI_Manager::Inst) {
        DT_UI_Manager::Inst->START_VS_SCREEN(1);
        DT_UI_Manager::Inst->RESET_UI_NEXT_ROUDN();
    }
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->REFRESH_PLAYER_DATA(data);
}

void DT_Manager::GAME_TIMER_START(const Json& data) {
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->Played_Chips = false;
    RESET_CARD();
    if (DT_SoundManager::Inst) DT_SoundManager::Inst->StopSFX();
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->START_VS_SCREEN(0);
    DT_EventSetup::PFB_COIN_DT();
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->NEW_ROUND_START_STOP(1, "sb");
    ShowGameID(data, "DRAGON_TIGER_GAME_TIMER_START");
    START_MAIN_TIMER(data);
}

void DT_Manager::START_MAIN_TIMER(const Json& data) {
    // Without a readable "timer" the old countdown keeps running; bets are
    // still taken, since the table is live.
    if (auto t = jv::Float(data, "timer", "START_MAIN_TIMER"))
        if (DT_Timer::Inst) DT_Timer::Inst->StartTimer(*t);
    InfoSetup = true;
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Fir_Anim(true);
}

// ---- reveal and winner ------------------------------------------------------------

void DT_Manager::SetCardSprite(tv::Node* card, const std::string& sprite) {
    if (!card) return;
    auto* view = card->GetBehaviour<DT_CardView>();
    if (!view) return;
    // A name that is not known leaves the card as it is and puts a line in the log. Without a
    // player manager there is no list to test against, so the name is used as given.
    if (DT_PlayerManager::Inst) {
        auto& pm = *DT_PlayerManager::Inst;
        const bool known =
            sprite == pm.BackCard || std::find(pm.Card_List.begin(), pm.Card_List.end(), sprite) != pm.Card_List.end();
        if (!known) {
            tv::log::Line("DT: no card artwork named \"" + sprite + "\"");
            return;
        }
    }
    view->SetSprite(sprite);
}

void DT_Manager::RESET_CARD() {
    const std::string back = DT_PlayerManager::Inst ? DT_PlayerManager::Inst->BackCard : std::string();
    for (tv::Node* card : {Left_Card, Right_Card}) {
        if (!card) continue;
        // Stops a turn that is still running, or it would go on writing rotationY after it is set
        // back to 180.
        tv::Tweens().KillTarget(card);
        SetCardSprite(card, back);
        card->rotation = 0;
        card->rotationY = 180;
    }
}

void DT_Manager::START_SPIN(const Json& data) {
    gamekit::PlaySFX(dt_sfx::Cards);
    if (DT_Timer::Inst) DT_Timer::Inst->ShowFreeTime();
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Fir_Anim(false);
    // Without win_info both names come out empty and the phase still goes on to the reveal.
    Json info = jv::Obj(data, "win_info", "DRAGON_TIGER_START_SPIN").value_or(Json::object());
    DragonCard = jv::Str(info, "first_card", "DRAGON_TIGER_START_SPIN").value_or("");
    TigerCard = jv::Str(info, "second_card", "DRAGON_TIGER_START_SPIN").value_or("");
    tv::Sched().Start(this, Reveal(DragonCard, TigerCard), "START_SPIN");
}

// The names are taken by value, so the coroutine holds its own copies across the waits. The left
// turn starts at 0 and its picture changes at 0.1; the right turn starts at 0.4, its picture
// changes at 0.5 and it ends at 0.7 seconds.
tv::Task DT_Manager::Reveal(std::string dragonCard, std::string tigerCard) {
    if (Left_Card) tv::Tweens().RotateY(Left_Card, Left_Card->rotationY + 180, 0.3f)->SetEase(tv::Ease::Linear);
    co_await tv::Wait{0.1};
    SetCardSprite(Left_Card, dragonCard);
    co_await tv::Wait{0.3};
    if (Right_Card) tv::Tweens().RotateY(Right_Card, Right_Card->rotationY + 180, 0.3f)->SetEase(tv::Ease::Linear);
    co_await tv::Wait{0.1};
    SetCardSprite(Right_Card, tigerCard);
}

void DT_Manager::WINNER_DECLARE(const Json& data) {
    Win_Side = jv::Str(data, "win_card", "DRAGON_TIGER_WINNER_DECLARE").value_or("");
    // A side other than dragon or tiger, a missing one included, counts as a tie, as it does in
    // GatherPoint.
    const std::string code = Win_Side == "dragon" ? "D" : Win_Side == "tiger" ? "T" : "Tie";
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Light_Anim(code);
    if (DT_HistoryManager::Inst)
        DT_HistoryManager::Inst->SET_HISTO(ArrayOrEmpty(data, "last_win_cards", "DRAGON_TIGER_WINNER_DECLARE"));
}

// ---- payout -------------------------------------------------------------------------

tv::Node* DT_Manager::GatherPoint() const {
    DT_PlayerManager* pm = DT_PlayerManager::Inst;
    if (!pm) return nullptr;
    return Win_Side == "dragon"  ? pm->Dragon_Coin_Local_OBJ
           : Win_Side == "tiger" ? pm->Tiger_Coin_Local_OBJ
                                 : pm->Tie_Coin_Local_OBJ;
}

void DT_Manager::ClearTable() {
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->RESET_UI_NEXT_ROUDN();
}

// ---- the player's bet --------------------------------------------------------------------

void DT_Manager::USER_SEND_BET(const std::string& side) {
    if (!SocketEventManager::Inst) return;
    const std::string amount = std::to_string(Selected_Bet_Amount);
    // The three amounts stand for dragon, tie and tiger in that order: 50 on the tie goes out as
    // "0", "50", "0".
    Json req = side == "dragon" ? SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET(amount, "0", "0")
               : side == "tie"  ? SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET("0", amount, "0")
                                : SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET("0", "0", amount);
    gamekit::Send(req, "DT_Manager");
}
