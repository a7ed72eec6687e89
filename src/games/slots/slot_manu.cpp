/*
 * Gives the shared menu its settings for this scene: click, switch default, anchor and slide.
 */
#include "games/slots/slot_manu.h"

#include "games/slots/slot_sound_manager.h"

Slot_Manu::Slot_Manu()
    : Named({.click = slot_sfx::kClick,
             .switchesWhenMissing = 1,
             .openAnchor = "SettingDestination",
             .slideSeconds = 1.0f,
             .closeEase = tv::Ease::OutExpo}) {}
