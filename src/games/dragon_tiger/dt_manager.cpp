#include "games/dragon_tiger/dt_manager.h"

#include <algorithm>

#include "games/dragon_tiger/dt_card_view.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_timer.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/tween/tween.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"

DT_Manager* DT_Manager::Inst = nullptr;

namespace {
void Send(const Json& request) {
    if (request.is_null()) return;  // the builder refused it and said why
    if (SocketHandler::Inst)
        SocketHandler::Inst->SendData(request);
    else
        tv::log::Line("DT_Manager: no connection for " + jv::StrOr(request, "en"));
}

Json ArrayOrEmpty(const Json& data, const char* key, const char* where) {
    return jv::Arr(data, key, where).value_or(Json::array());
}
}  // namespace

const std::string& DT_LocalUserId() {
    static const std::string none;
    return GS::Inst ? GS::Inst->_userData.Id : none;
}

DT_Manager::~DT_Manager() {
    if (Inst == this) Inst = nullptr;
}

void DT_Manager::Awake() { Inst = this; }

void DT_Manager::Start() {
    if (SocketEventManager::Inst) Send(SocketEventManager::Inst->DRAGON_TIGER_GAME_INFO());
}

DT_Player* DT_Manager::SeatOf(const std::string& userId) const {
    if (userId.empty()) return nullptr;  // empty seats carry no id
    for (DT_Player* p : Total_Player_OBJ_List)
        if (p && p->ID == userId) return p;
    return nullptr;
}

void DT_Manager::ShowGameID(const Json& data, const char* where) {
    if (auto id = jv::Str(data, "game_id", where)) GameID = *id;
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->SetGameID(GameID);
}

// ---- joining and the round's phases -------------------------------------------

void DT_Manager::JOIN_OLD_GAME(const Json& data) {
    InfoSetup = false;
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Fir_Anim(true);
    ShowGameID(data, "DRAGON_TIGER_GAME_INFO");
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->SET_PLAYER_DATA(data);
    if (DT_HistoryManager::Inst)
        DT_HistoryManager::Inst->SET_HISTO(ArrayOrEmpty(data, "last_win_cards", "DRAGON_TIGER_GAME_INFO"));
    if (DT_UI_Manager::Inst)
        if (auto totals = jv::Obj(data, "dis_total_bet_on_cards", "DRAGON_TIGER_GAME_INFO"))
            DT_UI_Manager::Inst->SET_PLAYED_TOTAL_CHIPS(*totals);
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

void DT_Manager::BET_INFO(const Json& data) {
    if (!InfoSetup) return;  // the join answer has not been applied yet
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->PLAYER_CHAAL(data);
}

// ---- reveal and winner ------------------------------------------------------------

void DT_Manager::SetCardSprite(tv::Node* card, const std::string& sprite) {
    if (!card) return;
    auto* view = card->GetBehaviour<DT_CardView>();
    if (!view) return;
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
        tv::Tweens().KillTarget(card);
        SetCardSprite(card, back);
        card->rotation = 0;
        card->rotationY = 180;
    }
}

void DT_Manager::START_SPIN(const Json& data) {
    DT_PlaySFX(1);
    if (DT_Timer::Inst) DT_Timer::Inst->ShowFreeTime();
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Fir_Anim(false);
    Json info = jv::Obj(data, "win_info", "DRAGON_TIGER_START_SPIN").value_or(Json::object());
    DragonCard = jv::Str(info, "first_card", "DRAGON_TIGER_START_SPIN").value_or("");
    TigerCard = jv::Str(info, "second_card", "DRAGON_TIGER_START_SPIN").value_or("");
    tv::Sched().Start(this, Reveal(DragonCard, TigerCard), "START_SPIN");
}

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
    const std::string code = Win_Side == "dragon" ? "D" : Win_Side == "tiger" ? "T" : "Tie";
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->Active_Light_Anim(code);
    if (DT_HistoryManager::Inst)
        DT_HistoryManager::Inst->SET_HISTO(ArrayOrEmpty(data, "last_win_cards", "DRAGON_TIGER_WINNER_DECLARE"));
}

// ---- payout -------------------------------------------------------------------------

void DT_Manager::WinCoinMove_To_Winner(const Json& data) {
    TargetList = {};
    Json bets = jv::Obj(data, "users_bets", "DRAGON_TIGER_WINNERS_INFO").value_or(Json::object());
    DT_PlayerManager* pm = DT_PlayerManager::Inst;
    const std::string& me = DT_LocalUserId();
    for (auto it = bets.begin(); it != bets.end(); ++it) {
        const std::string& id = it.key();
        auto v = jv::ParseDouble(jv::Text(it.value()));
        if (!v) {
            tv::log::Line("DRAGON_TIGER_WINNERS_INFO: amount of " + id + " is not a number");
            continue;
        }
        for (DT_Player* seat : Total_Player_OBJ_List)
            if (seat && !id.empty() && seat->ID == id) seat->WinOrLose_Chips = *v;
        const bool mine = !id.empty() && id == me;
        if (mine && pm) {
            pm->WinOrLose_Chips = *v;
            pm->Played_Chips = true;
        }
        if (DT_Player* seat = SeatOf(id)) {
            TargetList.push_back(seat->node);
            seat->Played_Chips = true;
        } else if (mine) {
            TargetList.push_back(MyUser_Chal_Pos);
        } else {
            TargetList.push_back(Real_User_Chal_Pos);
        }
    }
    std::erase_if(TargetList, [](const tv::Ref<tv::Node>& t) { return !t; });
    DT_PlaySFX(5);
    DT_EventSetup::PFB_COIN_WIN_MOVE();
    Invoke("Kill_Win_Coins", 1.5, [this] { Kill_Win_Coins(); });
}

void DT_Manager::Kill_Win_Coins() {
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->RESET_UI_NEXT_ROUDN();
    DT_EventSetup::PFB_COIN_DT();
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->Played_Chips = false;
}

// ---- seats ----------------------------------------------------------------------------

void DT_Manager::SEAT_USER(const Json& data) {
    auto id = dt_seat::PlayerId(data, "DRAGON_TIGER_JOIN_USERS");
    if (!id || *id == DT_LocalUserId()) return;
    if (jv::BoolOr(data, "is_robot", false)) return;  // robots are seated by the server's lists
    for (DT_Player* seat : Total_Player_OBJ_List)
        if (seat && seat->_Status == DT_Player::Status::Null) {
            seat->SET_PLAYER_DATA(data);
            return;
        }
}

void DT_Manager::LEAVE_USER(const Json& data) {
    if (auto id = jv::Str(data, "_id", "DRAGON_TIGER_LEAVE_USERS")) DT_EventSetup::LEAVE(*id);
}

// ---- the player's bet --------------------------------------------------------------------

void DT_Manager::USER_SEND_BET(const std::string& side) {
    if (!SocketEventManager::Inst) return;
    const std::string amount = std::to_string(Selected_Bet_Amount);
    Json req = side == "dragon" ? SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET(amount, "0", "0")
               : side == "tie"  ? SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET("0", amount, "0")
                                : SocketEventManager::Inst->DRAGON_TIGER_PLACE_BET("0", "0", amount);
    Send(req);
}
