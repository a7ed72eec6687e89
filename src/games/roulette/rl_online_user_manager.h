#pragma once
// The panel listing everyone at the table (the kit's): the list button plays
// the payout sound on the secondary source, "ROULETTE_JOINED_USER_LISTS" asks
// for the list; rows have no number.
#include "games/common/named.h"
#include "games/table/online_users.h"

class Roullate_Online_User_Manager : public gamekit::Named<Roullate_Online_User_Manager, tablekit::OnlineUsers> {
public:
    Roullate_Online_User_Manager();
};

// One row: name, wallet, picture (the kit's UserPIC) and VIP ring.
class PFB_Online_Roulate_User : public tablekit::OnlineUserRow {
public:
};
