/*
 * Applies a table's events to its seats, the player's own panel and the hub. The table registers
 * itself in Inst on waking and sends its join request on start; the handlers then act on the data
 * they are given. A payout first writes results and destinations, then plays the sound, announces
 * the coin flight and starts the timer that clears the table. Users are matched to seats by id at
 * the moment a handler runs, so the order of joins, leaves and payouts matters.
 */
#include "games/table/table.h"

#include <algorithm>

#include "games/common/server.h"
#include "games/table/seat.h"
#include "games/table/seat_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"

namespace tablekit {

Table* Table::Inst = nullptr;

Table::Table(TablePolicy policy) : policy_(std::move(policy)) {}

Table::~Table() {
    // Another table may have put itself here since, so a table clears the pointer only while it is
    // still the current one.
    if (Inst == this) Inst = nullptr;
}

void Table::Awake() { Inst = this; }

void Table::Start() {
    if (policy_.joinRequest) gamekit::Send(policy_.joinRequest(), policy_.name);
}

Seat* Table::SeatOf(const std::string& userId) const {
    if (userId.empty()) return nullptr;  // empty seats carry no id
    for (Seat* p : Total_Player_OBJ_List)
        if (p && p->ID == userId) return p;
    return nullptr;
}

void Table::BET_INFO(const jv::Ref& data) {
    if (!InfoSetup) return;  // the join answer has not been applied yet
    if (SeatManager::Inst) SeatManager::Inst->PLAYER_CHAAL(data);
}

void Table::WinCoinMove_To_Winner(const Json& data) {
    const std::string where = policy_.events + "_WINNERS_INFO";
    TargetList = {};
    Json bets = jv::Obj(data, "users_bets", where).value_or(Json::object());
    SeatManager* pm = SeatManager::Inst;
    const std::string& me = gamekit::LocalUserId();
    for (auto it = bets.begin(); it != bets.end(); ++it) {
        const std::string& id = it.key();
        auto v = jv::ParseDouble(jv::Text(it.value()));
        if (!v) {
            tv::log::Line(where + ": amount of " + id + " is not a number");
            // A user whose amount can't be parsed is skipped whole: no result, no mark and no
            // destination.
            continue;
        }
        for (Seat* seat : Total_Player_OBJ_List)
            if (seat && !id.empty() && seat->ID == id) seat->WinOrLose_Chips = *v;
        const bool mine = !id.empty() && id == me;
        if (mine && pm) {
            pm->WinOrLose_Chips = *v;
            pm->Played_Chips = true;
        }
        if (Seat* seat = SeatOf(id)) {
            TargetList.push_back(seat->node);
            seat->Played_Chips = true;
        } else if (mine) {
            TargetList.push_back(MyUser_Chal_Pos);
        } else {
            // Entries follow users, not places: three winners without a seat put this same node in
            // the list three times.
            TargetList.push_back(Real_User_Chal_Pos);
        }
    }
    // Spots that are unset are dropped before the flight is announced, so the list can be shorter
    // than the bets.
    std::erase_if(TargetList, [](const tv::Ref<tv::Node>& t) { return !t; });
    policy_.payoutSound.Play();
    if (policy_.hub && policy_.hub->coinWinMove) policy_.hub->coinWinMove->Invoke();
    Invoke("Kill_Win_Coins", policy_.clearAfter, [this] { Kill_Win_Coins(); });
}

void Table::Kill_Win_Coins() {
    ClearTable();
    if (policy_.hub && policy_.hub->coinKill) policy_.hub->coinKill->Invoke();
    if (SeatManager::Inst) SeatManager::Inst->Played_Chips = false;
}

void Table::SEAT_USER(const Json& data) {
    auto id = PlayerId(data, policy_.events + "_JOIN_USERS");
    if (!id || *id == gamekit::LocalUserId()) return;
    if (jv::BoolOr(data, "is_robot", false)) return;  // robots are seated by the server's lists
    for (Seat* seat : Total_Player_OBJ_List)
        if (seat && seat->_Status == Seat::Status::Null) {
            seat->SET_PLAYER_DATA(data);
            return;
        }
}

void Table::LEAVE_USER(const Json& data) {
    if (auto id = jv::Str(data, "_id", policy_.events + "_LEAVE_USERS"))
        if (policy_.hub && policy_.hub->leave) policy_.hub->leave->Invoke(*id);
}

}  // namespace tablekit
