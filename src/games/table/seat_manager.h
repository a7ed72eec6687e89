#pragma once
// A table's seats and the player's own panel, and the bet broadcast that
// draws every chip on the table (Dragon Tiger's DT_PlayerManager, Roulette's
// Roullate_PlayerManager).
//
// Shared by every table:
// - Joining fills the seats in order from "join_robots" (at most as many as
//   there are seats; the rest keep their state) and the player's panel from
//   "user_info". A round set-up fills seats 0, 1, ... from "user_lists",
//   leaving out the player.
// - A bet broadcast draws one chip token from where the bettor is: the
//   player's own spot, a seat (which becomes the latest bettor, and whose
//   balance label drops by the bet at once), or the spot of players without
//   a seat. The token is made under the bet's area, starts at the origin,
//   scales to full size at speed 4.5 and moves to a random point within
//   `scatter` scene units of its landing point (easeOutExpo); the origin's
//   animator plays "LeftPlayerChaalAnim". The chip sound plays once per
//   token when "sound" is 1; the artwork is the chip named by the bet's
//   amount text, if there is one.
// - After a payout every seat and then the player's panel show their result
//   (Play_DiductionAnimation).
//
// Policy (SeatManagerPolicy): events (log lines), hub (chaal), chipPlaced
// (the effect played on the table's chip source: DT 6, Roulette 40),
// scatter (DT 1.1, Roulette 0.5), landingOffset (scene units added to the
// landing point, layout axes: y grows downwards), unit (one scene unit in
// layout pixels: kSceneUnit; Roulette's felt is finer), flightSeconds (DT 1.0,
// Roulette 1.5), hideOthersAfter (Roulette 1.1 s: chips of other players
// vanish, the player's stay; negative: never), localKeepsMark (Roulette:
// the panel's result plays at every payout flight until the table clears).
// Hooks: AreaOf (the node a bet's chips land under; nullptr: no chip),
// LandingPoint (the centre they scatter around: DT the area's chip point,
// or the area itself for a seat's chip; Roulette the spot) and ShowTotals
// (DT: the three area totals; Roulette: the total-bet label).
#include <string>
#include <vector>

#include "games/table/hub.h"
#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

class IMGLoader;

namespace tablekit {

class Seat;
class WinRing;

struct SeatManagerPolicy {
    std::string events = {};
    const Hub* hub = nullptr;
    int chipPlaced = -1;
    float scatter = 1.1f;
    tv::Vec2 landingOffset{0, 0};
    float unit = kSceneUnit;
    float flightSeconds = 1.0f;
    double hideOthersAfter = -1;
    bool localKeepsMark = false;
};

class SeatManager : public tv::Behaviour {
public:
    static SeatManager* Inst;

    std::vector<Seat*> Player_Bot_List;  // the seats, in seat order
    tv::Ref<Seat> Chal_Player;           // the latest bettor's seat

    // The player's own panel.
    tv::Node* Txt_MyUserName = nullptr;
    tv::Node* Txt_MyUser_Chips = nullptr;
    IMGLoader* User_Pic = nullptr;
    tv::Node* User_Vip_Ring = nullptr;
    tv::Node* TxtPlusMinus = nullptr;
    tv::Node* Win_Plus_Minus_Anim = nullptr;
    WinRing* WinCircleANim = nullptr;
    double WinOrLose_Chips = 0;
    bool Played_Chips = false;

    std::string EmptySeat_Sprite;
    std::vector<std::string> Chips_Sprite_List;  // chip artwork by amount text

    explicit SeatManager(SeatManagerPolicy policy);
    ~SeatManager() override;
    void Awake() override;

    void SET_PLAYER_DATA(const Json& data);
    void REFRESH_PLAYER_DATA(const Json& data);
    void PLAYER_CHAAL(const jv::Ref& data);
    void Play_DiductionAnimation();
    void Update_Win_Loss_Chips();
    // "UPDATED_WALLET" in this scene: the player's balance.
    void SET_WALLET(double total);

    virtual tv::Node* AreaOf(const std::string& side) const = 0;
    virtual tv::Node* LandingPoint(const std::string& side, bool fromSeat) const;

protected:
    virtual void ShowTotals(const jv::Ref& bet) { (void)bet; }

private:
    void ChipFlight(const std::string& side, const std::string& amountText, tv::Node* origin, tv::Node* animator,
                    bool fromSeat, bool mine);
    SeatManagerPolicy policy_;
};

}  // namespace tablekit
