#include "games/dragon_tiger/dt_online_user_manager.h"

#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_pfb_online_user.h"
#include "games/dragon_tiger/dt_scroll_list.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "platform/json/value.h"
#include "session/state.h"

DT_Online_User_Manager* DT_Online_User_Manager::Inst = nullptr;

DT_Online_User_Manager::~DT_Online_User_Manager() {
    if (Inst == this) Inst = nullptr;
}

void DT_Online_User_Manager::Awake() { Inst = this; }

void DT_Online_User_Manager::SET_ONLINE_USER_LIST(const Json& data) {
    Json users = jv::Arr(data, "user_joins", "DRAGON_TIGER_JOINED_USER_LISTS").value_or(Json::array());
    tv::Sched().Start(this, Fill(std::move(users)), "SET_ONLINE_USER_LIST");
}

tv::Task DT_Online_User_Manager::Fill(Json users) {
    if (List) List->SetScrolling(false);
    for (tv::Node* row : UserCellList)
        if (row) row->Destroy();
    UserCellList.clear();
    const std::string& me = DT_LocalUserId();
    int index = 0;
    if (PFB_Online_User && DataParent)
        for (const Json& u : users) {
            if (jv::StrOr(u, "_id") == me) continue;
            tv::Node* row = PFB_Online_User(DataParent);
            if (!row) continue;
            if (auto* r = row->GetBehaviour<DT_PFB_OnlineUser>()) r->SET_DATA(++index, u);
            UserCellList.push_back(row);
        }
    co_await tv::Wait{0.1};
    if (List) {
        List->ToTop();
        List->SetScrolling(true);
    }
}

void DT_Online_User_Manager::BTN_CLOSE() {
    DT_PlaySFX(0);
    if (GS::Inst && Panel) GS::Inst->iTwin_Close(Panel, 0.3f);
}
