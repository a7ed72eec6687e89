#pragma once
// What the table kit shares with a table game: the game's scene hub events
// it raises and hears, the table's randomness and its scene unit.
#include <cstddef>
#include <random>
#include <string>

#include "platform/event.h"

namespace tablekit {

// The game's hub events. The game keeps its hub class under its own names
// (DT_EventSetup::_DT_CHAAL, Roullate_EventSetup::_Roullate_CHAAL) with its
// CLEAR_EVENT_DATA; the kit reaches the same static events through this
// record.
struct Hub {
    tv::Event<const std::string&>* betSelect = nullptr;  // a chip button was touched: its name
    tv::Event<const std::string&>* chaal = nullptr;      // a seated user bet: the user id
    tv::Event<const std::string&>* leave = nullptr;      // a user left the table: the user id
    tv::Event<>* coinKill = nullptr;                     // every chip on the table destroys itself
    tv::Event<>* coinWinMove = nullptr;                  // every chip starts its payout flight

    // Empties the five (a game's CLEAR_EVENT_DATA, beside its own events).
    void Clear() const;
};

// One scene unit of a table in layout pixels: chip scatter and offsets are
// given in scene units.
inline constexpr float kSceneUnit = 40.f;

// The table's randomness (chip landing spots, payout delays and winners'
// picks): one engine for the scene, so tests can seed it.
std::mt19937& Random();
float Uniform(float lo, float hi);
// An index below `count` (0 for none).
size_t Pick(size_t count);

}  // namespace tablekit
