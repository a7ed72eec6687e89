#pragma once
// Refer and earn: five tabs about the player's referral programme (the rules
// with the player's figures, the referred players, the ranking, the bonus
// earned per day, the collected bonuses) and the collection of the bonus.
#include <array>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;
namespace ui {
class ScrollList;
class TabBar;
}  // namespace ui

// Rows of the four list tabs.
class PFB_Referrals : public tv::Behaviour {
public:
    tv::Node *TxtID = nullptr, *TxtName = nullptr, *Txt_TodaysBonus = nullptr, *TxtBonus = nullptr;
    void SET_DATA(const Json& referral);
};

class PFB_REF_RANK : public tv::Behaviour {
public:
    tv::Node *TxtRank = nullptr, *TxtName = nullptr, *TxtChips = nullptr, *IMG_VIP = nullptr;
    void SET_DATA(const Json& entry, int rankNo);
};

class PFB_MyBonusTime : public tv::Behaviour {
public:
    tv::Node *TxtTime = nullptr, *TxtMSG = nullptr, *TxtBonus = nullptr;
    void SET_DATA(const Json& day);
};

class PFB_Bonus_Record : public tv::Behaviour {
public:
    tv::Node *TxtWeekTime = nullptr, *TxtCollectionTime = nullptr, *TxtBonus = nullptr, *TxtType = nullptr;
    void SET_DATA(const Json& record);
};

class RefAndEarn : public tv::Behaviour {
public:
    static RefAndEarn* Inst;
    static constexpr int kTabs = 5;

    ui::TabBar* Tabs = nullptr;  // the tab buttons (Button_List), its marker and panels
    tv::Node* Button_Selection = nullptr;
    std::array<tv::Node*, kTabs> Button_List{};
    tv::Node *Rules_SC = nullptr, *Refaral_SC = nullptr, *Rank_SC = nullptr, *MyBonus_SC = nullptr,
             *BonusRecord_SC = nullptr;
    tv::Node *TxtReferal_Bonus = nullptr, *TxtYesterday_Bonus = nullptr, *TxtCurrent_Bonus = nullptr;
    IMGLoader* Rules_IMG = nullptr;
    ui::ScrollList* DataParent2 = nullptr;  // referrals
    ui::ScrollList* DataParent = nullptr;   // rank
    ui::ScrollList* DataParent3 = nullptr;  // bonus per day
    ui::ScrollList* DataParent4 = nullptr;  // bonus records
    tv::Node* DropDown_BonusMonth = nullptr;

    ~RefAndEarn() override;
    void Awake() override;

    void OPEN_RefAndEarn_SC();
    void CLOSE_RefAndEarn_SC();
    void Button_Action(int ButtonNo);
    void OnDropdownChanged(tv::Node* dropdown);
    void CLAIM_BONUS();
    bool IsOpen() const { return node->IsOpen(); }

    void SET_REFER_RULES_DATA(const Json& data);
    void SET_REFERALS_DATA(const Json& data);
    void SET_RANK_LIST(const Json& data);
    void SET_BONUS_EARN_LIST(const Json& data);
    void SET_BONUS_RECORD_LIST(const Json& data);
    // The rows of the last list answer, whichever tab they belong to.
    size_t CellCount() const;

    // "last_7_days" for option 0, "last_month" for any other.
    static const char* PeriodOf(int option);

private:
    // The list refresh of one tab after the rows of every tab are gone.
    void Refill(ui::ScrollList* list, const Json& data, const char* key, const char* where);
};
