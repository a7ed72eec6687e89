#pragma once
// Table-level visuals of Dragon Tiger: game id, area totals, the VS screen,
// the start and stop banners, fire on the face-down cards, winner lights and
// roars.
#include <string>

#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class DT_UI_Manager : public tv::Behaviour {
public:
    static DT_UI_Manager* Inst;

    tv::Node* TxtGameID = nullptr;
    tv::Node* Txt_Total_Dragon_PlayCoin = nullptr;
    tv::Node* Txt_Total_Tie_PlayCoin = nullptr;
    tv::Node* Txt_Total_Tiger_PlayCoin = nullptr;
    tv::Node* Dragon_FirCard = nullptr;
    tv::Node* Tiger_FireCard = nullptr;
    tv::Node* DragonBox_Light = nullptr;
    tv::Node* TigerBox_Light = nullptr;
    tv::Node* TieBox_Light = nullptr;
    tv::Node* Dragon_LightCard = nullptr;
    tv::Node* Tiger_LightCard = nullptr;
    tv::Node* Dragon_ROR = nullptr;
    tv::Node* Tiger_ROR = nullptr;
    tv::Node* Start_Bet_Anim = nullptr;  // animators with the state "StartBet_Anim"
    tv::Node* Stop_Bet_Anim = nullptr;

    ~DT_UI_Manager() override;
    void Awake() override;

    // For each of "dragon", "tie", "tiger" present in `totals`, the area's
    // label shows that value's text as it came.
    void SET_PLAYED_TOTAL_CHIPS(const jv::Ref& totals);
    void RESET_UI_NEXT_ROUDN();
    // "sb" plays the start banner, anything else the stop banner; the
    // action number is not used.
    void NEW_ROUND_START_STOP(int action, const std::string& screen);
    void START_VS_SCREEN(int open);
    void Active_Fir_Anim(bool on);
    // "D", "T", or anything else for a tie.
    void Active_Light_Anim(const std::string& code);
    void SetGameID(const std::string& id);
    void BTN_GROUP_LIST();
    void Exit_Game();

private:
    tv::Task RoarSequence(std::string code);
    static void SetShown(tv::Node* n, bool on);
};
