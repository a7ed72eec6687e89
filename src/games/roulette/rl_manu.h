#pragma once
// The table's slide-in menu (the kit's): music and sound switches, the rules
// and the labels in the player's language. No button clicks; a first visit
// with no stored switches turns both on; the stored sound setting also mutes
// the secondary source at start. The menu slides between "SettingSource"
// and "SettingDestination".
#include "games/common/menu.h"
#include "games/common/named.h"

class Roullate_Manu : public gamekit::Named<Roullate_Manu, gamekit::Menu> {
public:
    Roullate_Manu();
    // 0.3 s after the rules open: at their top, scrolling.
    void Enable_Rules_Scroll() { Start_Rules_At_Start(); }
};
