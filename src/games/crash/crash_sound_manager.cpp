/*
 * Passes the kit a sound policy carrying this scene's manager name.
 */
#include "games/crash/crash_sound_manager.h"

Crash_SoundManager::Crash_SoundManager() : Named(gamekit::SoundPolicy{"Crash_SoundManager", true}) {}
