#pragma once
// The part of a table game's conductor that every table shares (Dragon
// Tiger's DT_Manager, Roulette's Roullate_Manager): the join request, the
// chosen chip, where chips start, the seats, the bet broadcast gate, users
// joining and leaving, and the payout. The game's conductor derives from it
// and adds its own round phases.
//
// Shared by every table:
// - The join request goes when the table starts.
// - A bet broadcast is handed to the seat manager only once a countdown has
//   started since the last join (InfoSetup).
// - A real user who joins takes the first empty seat (none free: nothing);
//   the local player and robots are not seated this way. A user who leaves
//   is announced on the hub; every seat hears it.
// - The payout: one destination per key of "users_bets", in order: the
//   user's seat, else the player's own spot, else the spot of players
//   without a seat. Seats record their result and are marked; so is the
//   player's own panel. Then the payout sound, the hub's chip payout flight,
//   and after `clearAfter` seconds the table is cleared (the game's own
//   reset, every chip destroyed, the panel's mark cleared).
//
// Policy (TablePolicy): events (the prefix of the game's event names in log
// lines, "DRAGON_TIGER"), name (the class in log lines), hub, joinRequest
// ("DRAGON_TIGER_GAME_INFO"), payoutSound (DT: effect 5; Roulette: 39),
// clearAfter (DT: 1.5 s; Roulette: 3 s). Hooks: GatherPoint (where chips
// gather before flying to the winners: DT the winning side's chip point,
// Roulette the total-bet icon) and ClearTable (the game's reset when the
// payout is cleared).
#include <functional>
#include <string>
#include <vector>

#include "games/common/sound_manager.h"
#include "games/table/hub.h"
#include "platform/audio/audio_source.h"
#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace tablekit {

class Seat;

struct TablePolicy {
    std::string events = {};
    std::string name = "Table";
    const Hub* hub = nullptr;
    std::function<Json()> joinRequest = {};
    gamekit::Effect payoutSound = {};
    double clearAfter = 1.5;
};

class Table : public tv::Behaviour {
public:
    static Table* Inst;

    bool InfoSetup = false;  // a countdown has started since the last join

    // Chips.
    int32_t Selected_Bet_Amount = 0;
    tv::Node* Selected_Bet_Ring = nullptr;
    tv::Node* Selected_Bet_Tick = nullptr;
    // The chip token template: makes a token under the given area.
    std::function<tv::Node*(tv::Node* area)> PFB_COINS;
    tv::Node* MyUser_Chal_Pos = nullptr;     // where the player's chips start
    tv::Node* Real_User_Chal_Pos = nullptr;  // players without a seat
    tv::Node* My_User_ChalAnim = nullptr;    // animators, state "LeftPlayerChaalAnim"
    tv::Node* Chaal_Anim = nullptr;
    tv::AudioSource* Coin_Audio_Source = nullptr;
    std::vector<Seat*> Total_Player_OBJ_List;   // the seats, in seat order
    std::vector<tv::Ref<tv::Node>> TargetList;  // payout destinations

    explicit Table(TablePolicy policy);
    ~Table() override;
    void Awake() override;
    void Start() override;

    // Read in place: other players' bets come in floods.
    void BET_INFO(const jv::Ref& data);
    void WinCoinMove_To_Winner(const Json& data);
    void Kill_Win_Coins();
    void SEAT_USER(const Json& data);
    void LEAVE_USER(const Json& data);

    // The seat holding a user, or nullptr.
    Seat* SeatOf(const std::string& userId) const;
    virtual tv::Node* GatherPoint() const = 0;

protected:
    virtual void ClearTable() {}
    const TablePolicy& policy() const { return policy_; }

private:
    TablePolicy policy_;
};

}  // namespace tablekit
