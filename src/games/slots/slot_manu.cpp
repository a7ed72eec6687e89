#include "games/slots/slot_manu.h"

#include "games/slots/slot_sound_manager.h"

namespace {
gamekit::MenuPolicy Policy() {
    gamekit::MenuPolicy p;
    p.click = slot_sfx::kClick;
    p.switchesWhenMissing = 1;
    p.secondaryFollowsSound = false;
    p.openAnchor = "SettingDestination";
    p.closeAnchor = "SettingSource";
    p.slideSeconds = 1.0f;
    p.closeEase = tv::Ease::OutExpo;
    return p;
}
}  // namespace

Slot_Manu::Slot_Manu() : Named(Policy()) {}
