#pragma once
// The wheel and the ball.
//
// The wheel turns all the time; the ball's carrier turns the other way while
// the ball runs. Every pocket is a node on the wheel (child n of
// ballPositions is the pocket of number n) with a sensor, and so is the ball:
// the ball is brought to the winning pocket by its contact with the pocket
// just before it on the wheel, or, when no contact came in time, by being
// put on it. Nothing here computes where a number lies on the wheel.
//
// Arrangement (rl_layout_wheel.cpp): the carrier is a child of the wheel, so
// a stopped carrier turns with the wheel and the ball stays in its pocket.
// Turning runs on the fixed physics steps; the spin, the bounce and the
// result plate run on the scene's clock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/timer/scheduler.h"

class RouletteSpinWheel : public tv::Behaviour {
public:
    static RouletteSpinWheel* Inst;
    // The ball touched the neighbour pocket: the carrier stops.
    static tv::Event<> StopBall;

    // The pockets around the wheel, starting at zero.
    static constexpr std::array<int32_t, 37> numbers = {0,  32, 15, 19, 4,  21, 2,  25, 17, 34, 6, 27, 13,
                                                        36, 11, 30, 8,  23, 10, 5,  24, 16, 33, 1, 20, 14,
                                                        31, 9,  22, 18, 29, 7,  28, 12, 35, 3,  26};

    tv::Node* wheelRotator = nullptr;   // turns all the time
    tv::Node* ballRotator = nullptr;    // the ball's carrier; its first child is the ball
    tv::Node* ballPositions = nullptr;  // child n: the pocket of number n
    float wheelSpeed = 40;              // degrees per second
    float spinSpeed = 0;                // the carrier turns at 3 x spinSpeed degrees per second
    bool isStop = false;                // the carrier has stopped
    tv::Vec2 startPosition{0, -83};
    tv::Vec2 endPosition{0, -46.79363f};
    int32_t num = 0;  // the number being spun to

    // The result plate: anchorPos shows sprites[num]; "NumberWinnerAnchor"
    // slides between the two positions.
    tv::Node* anchorPos = nullptr;
    tv::Node* NumberWinnerAnchor = nullptr;
    std::vector<std::string> sprites;
    tv::Node* ResultNumber_Source = nullptr;
    tv::Node* ResultNumber_Destination = nullptr;

    ~RouletteSpinWheel() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate(float dt) override;

    // A spin to the winning number. A number without a pocket spins nothing
    // and says so in the log.
    void Play(int32_t number);
    // The ball into pocket n at once; no speed changes.
    void SET_FIRST_BALL(int32_t number);
    void StopBallSpin() { isStop = true; }

    // The number just before n on the wheel (0 -> 26, 32 -> 0); -1 for none.
    static int32_t Neighbour(int32_t n);
    tv::Node* Pocket(int32_t n) const;
    tv::Node* Ball() const;
    bool Spinning() const;

private:
    tv::Task SpinSequence(int32_t target);
    tv::Task ResultPlate(int32_t target);
    static bool HasPocket(int32_t n) { return n >= 0 && n <= 36; }
    tv::Subscription stop_;
};

class BallCollider : public tv::Behaviour {
public:
    // The winning pocket and its neighbour of the spin under way.
    static tv::Event<tv::Node*, tv::Node*> TargetObject;

    tv::Ref<tv::Node> targetObject;  // the winning pocket
    tv::Ref<tv::Node> nrObject;      // the neighbour pocket

    // The bounce, relative to the carrier, from the neighbour to the winning
    // pocket; the carrier is set so that its last point is the pocket.
    static constexpr tv::Vec2 kBounce[4] = {{0, -63}, {-22, -47}, {-6.7f, -63}, {-12, -47}};
    static constexpr float kBounceSeconds[4] = {0.3f, 0.25f, 0.25f, 0.3f};

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(tv::Node& other) override;

    void ReferanceObject(tv::Node* target, tv::Node* neighbour);
    void CollidewithNearObject();
    // The spin put the ball in its pocket itself: later contacts mean nothing.
    void Disarm() { armed_ = false; }
    bool Armed() const { return armed_; }
    bool Bouncing() const { return bouncing_; }

private:
    void Bounce();
    tv::Subscription sub_;
    bool armed_ = false;  // waiting for the first contact with the neighbour
    bool bouncing_ = false;
};
