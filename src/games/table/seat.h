#pragma once
// One seat at a table: who sits there, their balance, and the result shown
// after a payout. Dragon Tiger's DT_Player, Roulette's Roullate_Player and
// the Crash game's seats are this class under their own names.
//
// Shared by every table: a seat is filled from a player object ("_id",
// "user_name", "wallet" shown "n2", "is_robot", "profile_url",
// "vip_level") and emptied when its user leaves (the hub's leave event);
// it becomes the latest bettor when the hub's chaal event names its user.
// After a payout it shows its result: a loss in red with a minus sign; a
// win or nothing in green with a plus sign and the win ring started. A seat
// the payout marked (Played_Chips) then clears the mark, adds a win to its
// balance label (shortest form, the label's own number read back) and plays
// "WinPlusMinus_Anim".
//
// Policy (SeatPolicy):
// - hub: the game's chaal and leave events.
// - name: the class named in log lines ("DT_Player").
#include <optional>
#include <string>

#include "games/table/hub.h"
#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;

namespace tablekit {

class WinRing;

struct SeatPolicy {
    const Hub* hub = nullptr;
    std::string name = "Seat";
};

class Seat : public tv::Behaviour {
public:
    enum class Status { Play = 0, Null = 1 };

    std::string ID;
    double MyCoins = 0;
    bool Is_Bot = false;
    double WinOrLose_Chips = 0;  // the last result given to this seat
    bool Played_Chips = false;   // a result is waiting to be shown
    Status _Status = Status::Null;

    tv::Node* Txt_UserName = nullptr;
    tv::Node* TxtChips = nullptr;  // balance label
    tv::Node* Vip_Ring = nullptr;
    IMGLoader* User_PIC = nullptr;
    tv::Node* TxtPlusMinus = nullptr;         // result label
    tv::Node* Win_Plus_Minus_Anim = nullptr;  // state "WinPlusMinus_Anim"
    WinRing* WinCircleANim = nullptr;         // none in Roulette
    tv::Node* Chaal_Anim = nullptr;           // state "LeftPlayerChaalAnim"
    std::string EmptySeat_Sprite;

    explicit Seat(SeatPolicy policy);
    void OnEnable() override;
    void OnDisable() override;

    void SET_PLAYER_DATA(const Json& player);
    void LEAVE(const std::string& userId);
    void CHAAL(const std::string& userId);
    void Update_Win_Loss_Chips();

private:
    SeatPolicy policy_;
    tv::Subscription chaal_, leave_;
};

// Shared by the seats, the player's own panel and the online users' rows.
// A player object's "_id": a text or a number; anything else is no id.
std::optional<std::string> PlayerId(const Json& player, std::string_view where);
// The picture of a VIP level; level 0 for one that has none.
std::string VipRing(int32_t level);
// A balance label read back as a number: group separators are allowed, empty
// text or a single space is no number.
std::optional<double> ParseBalance(const std::string& label);
// The result label and win ring rule after a payout.
void ShowResult(tv::Node* label, WinRing* ring, double amount);
// Shortest general form of an amount: 150, 12.5.
std::string Amount(double v);
// Shows a server picture in a picture loader's image, the fallback until
// it has arrived.
void LoadPicture(IMGLoader* loader, const std::string& url, const std::string& fallback);

}  // namespace tablekit
