#pragma once
// The "Roulette" scene: builds the table and binds every controller's fields
// to its nodes. The wheel has a builder of its own so that its tests can spin
// it alone.
#include "platform/math.h"
#include "platform/scene/node.h"

class RouletteSpinWheel;

void BuildRouletteScene(tv::Node& root);

namespace rl_layout {

// Wheel units (the rim's radius is 100) to layout pixels at the table.
inline constexpr float kWheelScale = 1.68f;
// The table's zoom on the wheel while it spins.
inline constexpr float kZoom = 1.45f;

// The wheel, the ball and the 37 pockets under `parent`, centred at `pos`,
// `scale` layout pixels to a wheel unit. Pictures are drawn sharp up to
// `sharpAt` times that scale.
RouletteSpinWheel* BuildWheel(tv::Node* parent, tv::Vec2 pos, float scale, float sharpAt = 1);

}  // namespace rl_layout
