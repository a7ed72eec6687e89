#pragma once
// The Crash scene's audio: the kit's three sources (music, effects and the
// second effects source) with the game's effect numbers. Muting all mutes
// the three.
#include "games/common/named.h"
#include "games/common/sound_manager.h"

namespace crash_sfx {
inline constexpr int Launch = 0;  // the flight starts (end of the countdown)
inline constexpr int Crash = 1;   // the rocket blows up
inline constexpr int Click = 2;   // chips, the leave dialog's buttons
inline constexpr gamekit::Effect kClick{Click};
}  // namespace crash_sfx

class Crash_SoundManager : public gamekit::Named<Crash_SoundManager, gamekit::SoundManager> {
public:
    Crash_SoundManager();
};
