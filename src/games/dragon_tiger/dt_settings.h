#pragma once
// The table's slide-in menu (the kit's menu): music and sound switches, the
// rules, and the labels in the player's language. Every button clicks; a
// first visit with no stored switches is silent; the menu slides between
// "SettingSource" and "BG_MAIN".
#include "games/common/menu.h"
#include "games/common/named.h"

class DT_Settings : public gamekit::Named<DT_Settings, gamekit::Menu> {
public:
    DT_Settings();
};
