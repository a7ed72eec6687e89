#pragma once
// The Dragon Tiger table's conductor: joining, the round's phases, the card
// reveal, the winner, the bets the player sends and the payout.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class DT_Player;

class DT_Manager : public tv::Behaviour {
public:
    static DT_Manager* Inst;

    std::string GameID;
    bool InfoSetup = false;  // a countdown has started since the last join
    std::string Win_Side;
    std::string DragonCard, TigerCard;
    tv::Node* Left_Card = nullptr;   // dragon card (a DT_CardView)
    tv::Node* Right_Card = nullptr;  // tiger card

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
    std::vector<DT_Player*> Total_Player_OBJ_List;  // the seats, in seat order
    std::vector<tv::Ref<tv::Node>> TargetList;      // payout destinations

    ~DT_Manager() override;
    void Awake() override;
    void Start() override;

    // Server events.
    void JOIN_OLD_GAME(const Json& data);
    void INIT_GAME(const Json& data);
    void GAME_TIMER_START(const Json& data);
    void START_MAIN_TIMER(const Json& data);
    void BET_INFO(const Json& data);
    // Starts the reveal sequence; it belongs to this table and ends with it.
    void START_SPIN(const Json& data);
    void WINNER_DECLARE(const Json& data);
    void WinCoinMove_To_Winner(const Json& data);
    void SEAT_USER(const Json& data);
    void LEAVE_USER(const Json& data);

    void Kill_Win_Coins();
    void RESET_CARD();
    // "dragon", "tie"; anything else is tiger.
    void USER_SEND_BET(const std::string& side);

    // The seat holding a user, or nullptr.
    DT_Player* SeatOf(const std::string& userId) const;
    // Gives a card image the artwork named `sprite` (a card id or the back);
    // an unknown name leaves it as it is.
    static void SetCardSprite(tv::Node* card, const std::string& sprite);

private:
    tv::Task Reveal(std::string dragonCard, std::string tigerCard);
    void ShowGameID(const Json& data, const char* where);
};

// The local player's id ("" before login).
const std::string& DT_LocalUserId();
