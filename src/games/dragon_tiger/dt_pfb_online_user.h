#pragma once
// One row of the online users list (the kit's row, numbered).
#include "games/table/online_users.h"

class DT_PFB_OnlineUser : public tablekit::OnlineUserRow {};
