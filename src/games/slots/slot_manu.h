#pragma once
// The machine's slide-in menu (the kit's menu): music and sound switches,
// the rules and the labels in the player's language. Every button clicks;
// a first visit with no stored switches turns both on; the menu slides
// between "SettingSource" and "SettingDestination" over 1 s, easing out
// both ways.
#include "games/common/menu.h"
#include "games/common/named.h"

class Slot_Manu : public gamekit::Named<Slot_Manu, gamekit::Menu> {
public:
    Slot_Manu();
};
