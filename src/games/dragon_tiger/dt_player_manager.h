#pragma once
// The seats, the player's own panel, the table's artwork lists, and the bet
// broadcast that draws every chip on the table.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class DT_Player;
class DT_Circle_Anim;
class IMGLoader;

class DT_PlayerManager : public tv::Behaviour {
public:
    static DT_PlayerManager* Inst;

    std::vector<DT_Player*> Player_Bot_List;  // the six seats, in seat order
    tv::Ref<DT_Player> Chal_Player;           // the latest bettor's seat

    // The player's own panel.
    tv::Node* Txt_MyUserName = nullptr;
    tv::Node* Txt_MyUser_Chips = nullptr;
    IMGLoader* User_Pic = nullptr;
    tv::Node* User_Vip_Ring = nullptr;
    tv::Node* TxtPlusMinus = nullptr;
    tv::Node* Win_Plus_Minus_Anim = nullptr;
    DT_Circle_Anim* WinCircleANim = nullptr;
    double WinOrLose_Chips = 0;
    bool Played_Chips = false;

    // Artwork.
    std::string EmptySeat_Sprite;
    std::vector<std::string> Card_List;  // card ids that have artwork
    std::string BackCard;
    std::vector<std::string> Chips_Sprite_List;  // chip artwork by amount text

    // Betting areas, and one chip point in each.
    tv::Node* DragonBox = nullptr;
    tv::Node* TieBox = nullptr;
    tv::Node* TigerBox = nullptr;
    tv::Node* Dragon_Coin_Local_OBJ = nullptr;
    tv::Node* Tie_Coin_Local_OBJ = nullptr;
    tv::Node* Tiger_Coin_Local_OBJ = nullptr;

    ~DT_PlayerManager() override;
    void Awake() override;

    void SET_PLAYER_DATA(const Json& data);
    void REFRESH_PLAYER_DATA(const Json& data);
    void PLAYER_CHAAL(const Json& data);
    void Play_DiductionAnimation();
    void Update_Win_Loss_Chips();
    // "UPDATED_WALLET" in this scene: the player's balance.
    void SET_WALLET(double total);

    // The area a bet names and its chip point; nullptr for an unknown side.
    tv::Node* AreaOf(const std::string& side) const;
    tv::Node* ChipPointOf(const std::string& side) const;

private:
    // One chip token from `origin` to a random point around the area.
    void ChipFlight(const std::string& side, const std::string& amountText, tv::Node* origin, tv::Node* animator,
                    bool fromSeat);
};
