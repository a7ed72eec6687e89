/*
 * Configures the kit's menu for Roulette; its behaviour is inherited.
 */
#include "games/roulette/rl_manu.h"

Roullate_Manu::Roullate_Manu()
    : Named({.switchesWhenMissing = 1, .secondaryFollowsSound = true, .openAnchor = "SettingDestination"}) {}
