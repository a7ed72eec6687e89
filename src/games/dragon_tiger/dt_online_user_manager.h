#pragma once
// The panel listing everyone at the table (the kit's): the list button and
// the close button click; "DRAGON_TIGER_JOINED_USER_LISTS" asks for the list.
#include "games/common/named.h"
#include "games/table/online_users.h"

class DT_Online_User_Manager : public gamekit::Named<DT_Online_User_Manager, tablekit::OnlineUsers> {
public:
    DT_Online_User_Manager();
};
