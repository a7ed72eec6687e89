#pragma once
// The Roulette scene's audio: the kit's three sources (music, effects,
// secondary effects for the closing seconds and the online-users button)
// with the game's effect numbers.
#include "games/common/named.h"
#include "games/common/sound_manager.h"

// The game's effect numbers: 0 to 36 are the calls of the numbers (effect n
// for number n); 37 is not played.
namespace rl_sfx {
inline constexpr int Click = 38;    // bet spots, the leave dialog
inline constexpr int Payout = 39;   // the payout; also the online-users button (secondary source)
inline constexpr int Chip = 40;     // on the table's chip source, overlapping
inline constexpr int Closing = 41;  // secondary source, the betting countdown below 6 s
inline constexpr int kCount = 42;
inline constexpr gamekit::Effect kClick{Click};
}  // namespace rl_sfx

class Roullate_SoundManager : public gamekit::Named<Roullate_SoundManager, gamekit::SoundManager> {
public:
    Roullate_SoundManager();
};
