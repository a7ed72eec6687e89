#pragma once
// The leave-table dialog (the kit's): every button clicks; yes empties
// Roullate_EventSetup, sends "ROULETTE_CLOSE_GAME" and goes to the lobby at
// once, the music still playing.
#include "games/common/leave_dialog.h"
#include "games/common/named.h"

class Roullate_Exit_Popup : public gamekit::Named<Roullate_Exit_Popup, gamekit::LeaveDialog> {
public:
    Roullate_Exit_Popup();
};
