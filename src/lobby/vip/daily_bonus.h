#pragma once
// The daily bonus calendar: day tiles from which the player collects the
// day's bonus, and the pop-up that announces any collected bonus (the VIP
// screen's weekly, monthly and level bonuses too).
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

// A day tile of the calendar.
class PFB_DailyBonus : public tv::Behaviour {
public:
    int MyDay = 0;
    tv::Node* BgImage = nullptr;
    tv::Node* IMG_Checked = nullptr;  // the tile's third child
    tv::Node* TxtBonus = nullptr;     // the day's amount, when the server names it
    std::string greenSprite, goldSprite;

    void Awake() override;
    // The tile's look for today's day number and whether today's bonus is there.
    void SET_DAY(int day, bool available);
    bool Dimmed() const;
    bool Interactable() const;
};

class DailyBonus : public tv::Behaviour {
public:
    static DailyBonus* Inst;

    tv::Node* TxtClaimed_Amount = nullptr;
    std::string DailyBonus_PFB_BG_Green, DailyBonus_PFB_BG_Gold;
    std::vector<PFB_DailyBonus*> PFB_Bonus_list;
    bool available = false;

    ~DailyBonus() override;
    void Awake() override;

    void OPEN_DAILY_BONUS();
    void CLOSE_DAILY_BONUS();
    void Btn_Claimed_Bonus();
    void CLOSE_CLAIMED_MSG();

    void SET_DAILY_BONUS_DATA(const Json& data);
    // Every collect answer ("bonus"): the amount in the claimed pop-up.
    void OPEN_CLAIMED_MSG(const Json& data);
};
