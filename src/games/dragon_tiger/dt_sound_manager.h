#pragma once
// The Dragon Tiger scene's audio: the kit's three sources (music, effects,
// secondary effects for the closing seconds and the roars) with the game's
// effect numbers.
#include "games/common/named.h"
#include "games/common/sound_manager.h"

// The game's effect numbers (effect 2 is not played).
namespace dt_sfx {
inline constexpr int Click = 0;
inline constexpr int Cards = 1;       // the reveal
inline constexpr int DragonRoar = 3;  // secondary source
inline constexpr int TigerRoar = 4;   // secondary source
inline constexpr int Payout = 5;
inline constexpr int Chip = 6;     // on the table's chip source, overlapping
inline constexpr int Closing = 7;  // secondary source, the countdown below 4 s
inline constexpr gamekit::Effect kClick{Click};
}  // namespace dt_sfx

class DT_SoundManager : public gamekit::Named<DT_SoundManager, gamekit::SoundManager> {
public:
    DT_SoundManager();
};
