#pragma once
// The Slots scene's audio: the kit's three sources with the machine's clips.
// Muting all mutes the music and the effects, not the secondary source.
#include "games/common/named.h"
#include "games/common/sound_manager.h"

namespace slot_sfx {
inline constexpr int Click = 0;
inline constexpr int Reels = 1;   // a result arrives
inline constexpr int Win = 2;     // an ordinary win
inline constexpr int BigWin = 3;  // a big win, a jackpot or free spins
inline constexpr gamekit::Effect kClick{Click};
}  // namespace slot_sfx

class Slot_SoundManager : public gamekit::Named<Slot_SoundManager, gamekit::SoundManager> {
public:
    Slot_SoundManager();
};
