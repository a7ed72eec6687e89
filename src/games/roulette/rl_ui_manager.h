#pragma once
// Table-level visuals of Roulette: the game id, the version, the total bet
// with the chip icon where the payout gathers, the wait pop-up and the start
// and stop banners; the online-users and leave buttons.
#include <string>

#include "platform/scene/node.h"

class Roullate_UI_Manager : public tv::Behaviour {
public:
    static Roullate_UI_Manager* Inst;

    tv::Node* TxtGameID = nullptr;
    tv::Node* TxtVersion = nullptr;
    tv::Node* Txt_TotalBet = nullptr;
    tv::Node* _TotalVBet_Chip_Icon = nullptr;  // the payout gathers here
    tv::Node* Wait_For_NewRound = nullptr;     // the pop-up asking to wait for the next round
    tv::Node* Start_Bet_Anim = nullptr;        // banners with the state "StartBet_Anim"
    tv::Node* Stop_Bet_Anim = nullptr;

    ~Roullate_UI_Manager() override;
    void Awake() override;
    void Start() override;

    void SetGameID(const std::string& id);
    void SetTotalBet(const std::string& text);
    // 1 opens the wait pop-up with the shared animation, 0 closes it in 0.2 s.
    void Wait_Next_Round_POP(int open);
    // "sb" plays the start banner, anything else the stop banner; the action
    // number is not used.
    void NEW_ROUND_START_STOP(int action, const std::string& screen);
    // Closes "VS_SCREEN" in 0.1 s (a control of the scene; no event calls it).
    void close_START_STOP();
    void BTN_GROUP_LIST();
    void Exit_Game();
};
