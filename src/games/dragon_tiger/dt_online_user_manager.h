#pragma once
// The panel listing everyone at the table.
#include <functional>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class DT_ScrollList;

class DT_Online_User_Manager : public tv::Behaviour {
public:
    static DT_Online_User_Manager* Inst;

    std::function<tv::Node*(tv::Node* parent)> PFB_Online_User;  // row template
    tv::Node* DataParent = nullptr;
    DT_ScrollList* List = nullptr;
    std::vector<tv::Node*> UserCellList;
    tv::Node* Panel = nullptr;

    ~DT_Online_User_Manager() override;
    void Awake() override;

    void SET_ONLINE_USER_LIST(const Json& data);
    void BTN_CLOSE();

private:
    tv::Task Fill(Json users);
};
