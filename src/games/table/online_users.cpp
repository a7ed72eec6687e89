/*
 * Asks the server for the users at the table when the panel opens and rebuilds the rows when the
 * answer comes in. Opening doesn't wait for the answer, so rows from an earlier one stay until
 * Fill replaces them in a scheduled task.
 */
#include "games/table/online_users.h"

#include "games/common/server.h"
#include "games/table/seat.h"
#include "platform/json/value.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

namespace tablekit {

OnlineUsers::OnlineUsers(OnlineUsersPolicy policy) : policy_(std::move(policy)) {}

void OnlineUsers::Open() {
    policy_.open.Play();
    ui::Open(Panel);
    if (policy_.request) gamekit::Send(policy_.request(), "online users");
}

void OnlineUsers::SET_ONLINE_USER_LIST(const Json& data) {
    // A missing list becomes an empty one, so the old rows are still cleared. The task takes the
    // array by value because it outlives this call.
    Json users = jv::Arr(data, "user_joins", policy_.events + "_JOINED_USER_LISTS").value_or(Json::array());
    tv::Sched().Start(this, Fill(std::move(users)), "SET_ONLINE_USER_LIST");
}

tv::Task OnlineUsers::Fill(Json users) {
    if (List) List->SetScrolling(false);
    for (tv::Node* row : UserCellList)
        if (row) row->Destroy();
    // The pointers must go together with the destroyed rows, or the next answer would destroy them
    // again.
    UserCellList.clear();
    const std::string& me = gamekit::LocalUserId();
    const std::string where = policy_.events + "_JOINED_USER_LISTS";
    int index = 0;
    if (PFB_Online_User && DataParent)
        for (const Json& u : users) {
            // The player is skipped before the index goes up, so the numbers have no gap: for A,
            // the player, B the rows are A 1 and B 2.
            if (jv::StrOr(u, "_id") == me) continue;
            tv::Node* row = PFB_Online_User(DataParent);
            if (!row) continue;
            if (auto* r = row->GetBehaviour<OnlineUserRow>()) r->SET_DATA(++index, u, where);
            UserCellList.push_back(row);
        }
    co_await tv::Wait{0.1};
    if (List) {
        List->ToTop();
        List->SetScrolling(true);
    }
}

void OnlineUsers::BTN_CLOSE() {
    policy_.close.Play();
    ui::Close(Panel);
}

void OnlineUserRow::SET_DATA(int index, const Json& user, std::string_view where) {
    if (Txt_Index) Txt_Index->Txt().text = std::to_string(index);
    if (Txt_Name) Txt_Name->Txt().text = jv::Str(user, "user_name", where).value_or("");
    if (TXt_Chips) TXt_Chips->Txt().text = jv::FormatN2(jv::Money(user, "wallet", where).value_or(0));
    LoadPicture(UserPIC, jv::StrOr(user, "profile_url"), "common/avatar_default.svg");
    // "null" arrives as text for users without a level.
    const std::string vip = jv::StrOr(user, "vip_level", "null");
    // Text that is no number also falls back to ring 0, and VipRing handles a level outside its
    // list.
    if (Vip_Ring) Vip_Ring->Img().sprite = VipRing(vip == "null" ? 0 : jv::ParseInt(vip).value_or(0));
}

}  // namespace tablekit
