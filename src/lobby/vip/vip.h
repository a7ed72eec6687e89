#pragma once
// The VIP screen: the privileges of each level (browsed with two arrows,
// levels 0 to 19), the player's deposits towards the next level, the weekly,
// monthly and level bonuses to collect, and the way to the shop.
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class VIP : public tv::Behaviour {
public:
    static VIP* Inst;
    static constexpr int kLastBrowsed = 19;
    static constexpr int kTopLevel = 21;

    tv::Node* Vip_GreenFiller = nullptr;
    tv::Node* User_VIP_LEVEL = nullptr;
    tv::Node* User_VIP_Next_Level = nullptr;
    tv::Node* TXT_User_VIP_LEVEL = nullptr;
    tv::Node* TXT_User_VIP_Next_Level = nullptr;
    tv::Node* Txt_DailyBonusComes = nullptr;
    tv::Node* Txt_WeeklyBonusComes = nullptr;
    tv::Node* Txt_MonthBonusComes = nullptr;
    tv::Node* Txt_LevelBonusComes = nullptr;
    tv::Node* TxtUpgradeLevel = nullptr;
    tv::Node* TxtUpgradeLevel_Amount = nullptr;
    tv::Node* Txt_Privelig_Level = nullptr;
    tv::Node* LeftRightAnimation = nullptr;  // plays "VIP_BOX_ANIM" and "VIP_BOX_ANIM_Back"
    tv::Node* Left_Arraw = nullptr;
    tv::Node* Right_Arraw = nullptr;
    Json VIP_DATA;
    int Level = 0;

    ~VIP() override;
    void Awake() override;

    void OPEN_VIP();
    void CLOSE_VIP();
    void BTN_BUY_VIP();
    void OPEN_VIP_INFO();
    void CLOSE_VIP_INFO();
    void Click_Weekly_Bonus();
    void Click_Monthly_Bonus();
    void Click_Level_Bonus();
    void BTN_LEFT_RIGHT_ARROW(const std::string& LR);

    void SET_VIP_DATA(const Json& data);
    // Fills the page of level L from VIP_DATA.
    void ShowLevel(int L);

private:
    void SetTitle(int L);
};
