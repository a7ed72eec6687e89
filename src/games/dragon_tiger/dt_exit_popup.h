#pragma once
// The leave-table dialog (the kit's): every button clicks; yes stops the
// music, empties DT_EventSetup, sends "DRAGON_TIGER_CLOSE_GAME" and goes to
// the lobby at once.
#include "games/common/leave_dialog.h"
#include "games/common/named.h"

class DT_Exit_Popup : public gamekit::Named<DT_Exit_Popup, gamekit::LeaveDialog> {
public:
    DT_Exit_Popup();
};
