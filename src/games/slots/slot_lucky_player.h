#pragma once
// The lucky players pop-up: the newest big winners and the largest wins, in
// two tabs, each asked for again when its tab is pressed. The first three
// places wear crowns.
#include <functional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/math.h"
#include "platform/scene/node.h"

namespace ui {
class ScrollList;
class TabBar;
}  // namespace ui

class Slot_PFB_BigWin_List : public tv::Behaviour {
public:
    tv::Node* IMG_Crown = nullptr;
    tv::Node* Txt_No = nullptr;
    tv::Node* Txt_Name = nullptr;
    tv::Node* Txt_Date_time = nullptr;
    tv::Node* Txt_Chips = nullptr;
    tv::Node* OBJ_BigWin = nullptr;  // the badge
    std::string SP_BigWin, SP_Jackpot;

    // Place `no` (0 first) of the list; crowns from `crowns` for 0 to 2.
    void SET_DATA(const Json& user, int no, const std::vector<std::string>& crowns);
};

class Slot_LuckyPlayer : public tv::Behaviour {
public:
    static Slot_LuckyPlayer* Inst;
    // The tab labels' colours: the chosen one white, the other yellow.
    static constexpr tv::Color kChosen{1, 1, 1, 1};
    static constexpr tv::Color kOther{1, 0.92156863f, 0.015686275f, 1};

    tv::Node* Img_New_History = nullptr;  // the tab strip's picture
    std::string SP_New, SP_History;
    tv::Node* lbl_New = nullptr;
    tv::Node* lbl_History = nullptr;
    ui::TabBar* Tabs = nullptr;
    ui::ScrollList* List = nullptr;  // its content is DataParent
    tv::Node* DataParent = nullptr;
    std::vector<std::string> Crown_SP_List;  // places 1 to 3
    // The row template.
    std::function<tv::Node*(tv::Node* parent)> PFB_BigWin_List;

    ~Slot_LuckyPlayer() override;
    void Awake() override;

    void OPEN_History();
    void CLOSE_History();
    void BTN_New_Player();
    void BTN_History_Player();
    // "SLOT_NEW_LUCKY_USERS" and "SLOT_LUCKY_USERS_HISTORY".
    void SET_LIST_DATA(const Json& data);
    // The rows made so far (CellList).
    const std::vector<tv::Node*>& CellList() const;

private:
    void Tab(bool fresh);
    int placed_ = 0;  // places given so far in the list being filled
};
