/*
 * Passes this scene's sound policy to the kit's sound manager.
 */
#include "games/dragon_tiger/dt_sound_manager.h"

DT_SoundManager::DT_SoundManager() : Named(gamekit::SoundPolicy{"DT_SoundManager", true}) {}
