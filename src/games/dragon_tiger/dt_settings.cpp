/*
 * Sets up the kit's menu with this table's click effect and open anchor.
 */
#include "games/dragon_tiger/dt_settings.h"

#include "games/dragon_tiger/dt_sound_manager.h"

DT_Settings::DT_Settings() : Named({.click = dt_sfx::kClick, .openAnchor = "BG_MAIN"}) {}
