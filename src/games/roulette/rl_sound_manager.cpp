/*
 * Sets the policy of the kit's sound manager for Roulette.
 */
#include "games/roulette/rl_sound_manager.h"

Roullate_SoundManager::Roullate_SoundManager() : Named(gamekit::SoundPolicy{"Roullate_SoundManager", true}) {}
