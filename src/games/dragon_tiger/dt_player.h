#pragma once
// One seat at the table: who sits there, their balance, and the result shown
// after a payout.
#include <optional>
#include <string>

#include "platform/json/json.h"
#include "platform/event.h"
#include "platform/scene/node.h"

class IMGLoader;
class DT_Circle_Anim;

class DT_Player : public tv::Behaviour {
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
    DT_Circle_Anim* WinCircleANim = nullptr;
    tv::Node* Chaal_Anim = nullptr;  // state "LeftPlayerChaalAnim"
    std::string EmptySeat_Sprite;

    void OnEnable() override;
    void OnDisable() override;

    void SET_PLAYER_DATA(const Json& player);
    void LEAVE(const std::string& userId);
    void CHAAL(const std::string& userId);
    void Update_Win_Loss_Chips();

private:
    tv::Subscription chaal_, leave_;
};

// Shared by the seats and the player's own panel.
namespace dt_seat {
// A player object's "_id": a text or a number; anything else is no id.
std::optional<std::string> PlayerId(const Json& player, const char* where);
// The picture of a VIP level; level 0 for one that has none.
std::string VipRing(int32_t level);
// A balance label read back as a number: group separators are allowed, empty
// text or a single space is no number.
std::optional<double> ParseBalance(const std::string& label);
// The result label and win ring rule after a payout.
void ShowResult(tv::Node* label, DT_Circle_Anim* ring, double amount);
// Shortest general form of an amount: 150, 12.5.
std::string Amount(double v);
// Shows a server picture in a picture loader's image, the fallback until
// it has arrived.
void LoadPicture(IMGLoader* loader, const std::string& url, const std::string& fallback);
}  // namespace dt_seat
