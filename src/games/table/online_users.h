#pragma once
// The panel listing everyone at the table, and its rows.
//
// Shared by every table: the list button opens the panel (shared pop-up
// animation) and asks the server for the list; the answer ("user_joins")
// replaces the rows: scrolling held, old rows destroyed, one row per user
// other than the player, numbered from 1, then 0.1 s later the list shows
// from the top and scrolls again. A row shows the name, the wallet ("n2"),
// the picture and the VIP ring ("vip_level"; the text "null" or nothing is
// ring 0). The close button closes the panel in 0.3 s.
//
// Policy (OnlineUsersPolicy): events (the answer's name in log lines,
// "<events>_JOINED_USER_LISTS"), open (the list button's sound: DT effect 0;
// Roulette effect 39 on the secondary source), close (DT effect 0), request
// ("DRAGON_TIGER_JOINED_USER_LISTS"). A row without an index label (Roulette)
// shows no number.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "games/common/sound_manager.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class IMGLoader;

namespace ui {
class ScrollList;
}

namespace tablekit {

struct OnlineUsersPolicy {
    std::string events = {};
    gamekit::Effect open = {};
    gamekit::Effect close = {};
    std::function<Json()> request = {};
};

class OnlineUsers : public tv::Behaviour {
public:
    std::function<tv::Node*(tv::Node* parent)> PFB_Online_User;  // row template
    tv::Node* DataParent = nullptr;
    ui::ScrollList* List = nullptr;
    std::vector<tv::Node*> UserCellList;
    tv::Node* Panel = nullptr;

    explicit OnlineUsers(OnlineUsersPolicy policy);

    // The list button.
    void Open();
    void SET_ONLINE_USER_LIST(const Json& data);
    void BTN_CLOSE();

private:
    tv::Task Fill(Json users);
    OnlineUsersPolicy policy_;
};

class OnlineUserRow : public tv::Behaviour {
public:
    tv::Node* Txt_Index = nullptr;
    tv::Node* Txt_Name = nullptr;
    tv::Node* TXt_Chips = nullptr;
    IMGLoader* UserPIC = nullptr;
    tv::Node* Vip_Ring = nullptr;

    // `where` names the answer in log lines.
    void SET_DATA(int index, const Json& user, std::string_view where = "online users");
};

}  // namespace tablekit
