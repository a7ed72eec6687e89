/*
 * Clears the hub events a game has supplied and draws the table's random numbers from one engine,
 * seeded on first use.
 */
#include "games/table/hub.h"

namespace tablekit {

void Hub::Clear() const {
    for (auto* e : {betSelect, chaal, leave})
        if (e) e->Clear();
    for (auto* e : {coinKill, coinWinMove})
        if (e) e->Clear();
}

std::mt19937& Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Random()); }

// The distribution includes both ends, hence count - 1: Pick(3) gives 0, 1 or 2. For a count of 0
// the subtraction would wrap around.
size_t Pick(size_t count) { return count ? std::uniform_int_distribution<size_t>(0, count - 1)(Random()) : 0; }

}  // namespace tablekit
