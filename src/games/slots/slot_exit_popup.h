#pragma once
// The leave dialog (the kit's): no click; yes sends "SLOT_CLOSE_GAME" and
// goes to the lobby at once (the machine has no event hub to empty and
// keeps its music until the scene goes).
#include "games/common/leave_dialog.h"
#include "games/common/named.h"

class Slot_Exit_Popup : public gamekit::Named<Slot_Exit_Popup, gamekit::LeaveDialog> {
public:
    Slot_Exit_Popup();
    // Its words in the player's language.
    void Start() override;
};
