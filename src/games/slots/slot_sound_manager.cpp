/*
 * Passes the base sound manager this scene's name and policy.
 */
#include "games/slots/slot_sound_manager.h"

Slot_SoundManager::Slot_SoundManager() : Named(gamekit::SoundPolicy{"Slot_SoundManager", false}) {}
