#include "games/dragon_tiger/dt_settings.h"

#include "games/dragon_tiger/dt_sound_manager.h"

namespace {
gamekit::MenuPolicy Policy() {
    gamekit::MenuPolicy p;
    p.click = dt_sfx::kClick;
    p.switchesWhenMissing = 0;
    p.secondaryFollowsSound = false;
    p.openAnchor = "BG_MAIN";
    p.closeAnchor = "SettingSource";
    return p;
}
}  // namespace

DT_Settings::DT_Settings() : Named(Policy()) {}
