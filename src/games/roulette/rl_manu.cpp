#include "games/roulette/rl_manu.h"

namespace {
gamekit::MenuPolicy Policy() {
    gamekit::MenuPolicy p;
    p.switchesWhenMissing = 1;
    p.secondaryFollowsSound = true;
    p.openAnchor = "SettingDestination";
    p.closeAnchor = "SettingSource";
    return p;
}
}  // namespace

Roullate_Manu::Roullate_Manu() : Named(Policy()) {}
