// The wheel as assets/tools/make_roulette.py draws it, in wheel units: the
// static bowl with the ball track (radius 100), the turning head (radius 66)
// with its pockets centred at radius 48.51, and a static gloss on top.
//
// RouletteSpinWheel
//   Bowl                       static picture
//   wheelRotator               turns; the head's picture
//     ballPositions            child n: Pocket_n, a sensor at pocket n's centre
//     ballRotator              the carrier, turning with the wheel when stopped
//       Ball                   BallCollider and its sensor; the ball's picture
//   Gloss                      static picture
#include <cmath>

#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_layout.h"
#include "games/roulette/rl_spin_wheel.h"
#include "platform/math.h"
#include "ui/kit.h"

using tv::Node;
using tv::Vec2;

namespace rl_layout {

namespace {

constexpr float kRim = 100, kHead = 66;
// Where a ball lies in its pocket: the end of the bounce (-12, -47) is at this
// radius, so a bounce that ends there ends on the pocket's centre.
const float kPocketRadius = std::hypot(12.f, 47.f);
// Sensors small enough that the ball, at radius 53 the step before it drops,
// touches no pocket: the first contact comes after the drop.
constexpr float kPocketSensor = 1.5f, kBallSensor = 2.5f;
constexpr float kBallSize = 5.8f;

void Sensor(Node* n, float radius) {
    n->collider = std::make_unique<tv::Collider2D>();
    n->collider->kind = tv::Collider2D::Kind::Circle;
    n->collider->radius = radius;
    n->collider->isTrigger = true;
}

// A picture `units` wide drawn at `sharp` times its size, so that scaling the
// wheel up does not blur it.
Node* SharpPicture(Node* parent, const std::string& name, float units, const std::string& asset, float sharp) {
    Node* p = ui::Picture(parent, name, {0, 0}, {units * sharp, units * sharp}, RL_Asset(asset));
    p->scale = {1 / sharp, 1 / sharp};
    p->blocksRaycasts = false;
    return p;
}

}  // namespace

RouletteSpinWheel* BuildWheel(Node* parent, Vec2 pos, float scale, float sharpAt) {
    const float sharp = scale * sharpAt;
    Node* root = tv::MakeNode(parent, "RouletteSpinWheel", pos, {2 * kRim, 2 * kRim});
    root->scale = {scale, scale};
    root->blocksRaycasts = false;
    SharpPicture(root, "Bowl", 2 * kRim, "wheel_bowl.svg", sharp);

    Node* wheel = tv::MakeNode(root, "wheelRotator", {0, 0}, {2 * kHead, 2 * kHead});
    SharpPicture(wheel, "Head", 2 * kHead, "wheel_head.svg", sharp);
    Node* pockets = tv::MakeNode(wheel, "ballPositions", {0, 0}, {2 * kHead, 2 * kHead});
    for (int32_t n = 0; n <= 36; ++n) {
        size_t i = 0;
        while (RouletteSpinWheel::numbers[i] != n) ++i;
        const float turn = static_cast<float>(i) * 360.f / 37.f;
        const Vec2 at = tv::Affine::TRS({0, 0}, turn, {1, 1}).Apply({0, -kPocketRadius});
        Node* pocket = tv::MakeNode(pockets, "Pocket_" + std::to_string(n), at, {3, 3});
        Sensor(pocket, kPocketSensor);
    }
    Node* carrier = tv::MakeNode(wheel, "ballRotator", {0, 0}, {10, 10});
    Node* ball = tv::MakeNode(carrier, "Ball", {0, -83}, {kBallSize, kBallSize});
    Sensor(ball, kBallSensor);
    SharpPicture(ball, "BallImage", kBallSize, "ball.svg", sharp);
    ball->AddBehaviour<BallCollider>();

    SharpPicture(root, "Gloss", 2 * kRim, "wheel_gloss.svg", sharp);

    for (Node* n : {wheel, pockets, carrier, ball}) n->blocksRaycasts = false;
    auto* spin = root->AddBehaviour<RouletteSpinWheel>();
    spin->wheelRotator = wheel;
    spin->ballRotator = carrier;
    spin->ballPositions = pockets;
    return spin;
}

}  // namespace rl_layout
