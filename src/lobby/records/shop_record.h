#pragma once
// The transaction records, one server page at a time, in three tabs:
// deposits, withdrawals and other transactions.
#include <array>
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

namespace ui {
class ScrollList;
}

class PFB_Record : public tv::Behaviour {
public:
    tv::Node *TxtOrder = nullptr, *TxtTime = nullptr, *TxtAmount = nullptr, *TxtStatus = nullptr;
    void SET_DATA(int order, const std::string& time, const std::string& amount, const std::string& status);
};

class Shop_Record : public tv::Behaviour {
public:
    static Shop_Record* Inst;

    // The tab backgrounds in tab order (deposit, withdraw, other); each
    // picture's name holds the filter it stands for.
    std::array<std::string, 3> BG_List;
    tv::Node* IMG_BG = nullptr;
    ui::ScrollList* DataParent = nullptr;
    tv::Node* TxtPageNo = nullptr;
    tv::Node* TxtEmpty = nullptr;  // shown over an empty page
    int TotalPage = 1;
    int currentPage = 1;

    ~Shop_Record() override;
    void Awake() override;

    void OPEN_RECORD();
    void OPEN_WITHDRAW_RECORD();
    void CLOSE_RECORD();
    void BTN_Payment();
    void BTN_Withdraw();
    void BTN_Other();
    void BTN_PreviouseAndNext(const std::string& p_n);
    void SET_RECORD_DATA(const Json& data);
    // The filter of the tab shown, read from its background's name.
    std::string Filter() const;

private:
    void Tab(int index);
};

void BuildRecordsScreen(tv::Node& root);

namespace lobby {
modules::Screen RecordsModule();
}
