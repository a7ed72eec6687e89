// The wheel and the ball on the fixed 50 Hz physics step: the neighbour
// table, the spin's radii and speeds step by step, the contact that stops the
// carrier, the placement when no contact came, the result plate and the
// number's call, and 200 seeded spins that must each end with the ball in the
// winning pocket.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "games/roulette/rl_layout.h"
#include "games/roulette/rl_sound_manager.h"
#include "games/roulette/rl_spin_wheel.h"
#include "rl_fixture.h"
#include "support/fixture.h"

namespace {

float Distance(tv::Vec2 a, tv::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
float Radius(tv::Node* ball) { return std::hypot(ball->position.x, ball->position.y); }

TEST(RLWheel, EachNumbersNeighbourIsTheOneBeforeItOnTheWheel) {
    const std::pair<int, int> cases[] = {{0, 26}, {32, 0}, {15, 32}, {26, 3}, {17, 25}, {3, 35}};
    for (auto [n, neighbour] : cases) EXPECT_EQ(RouletteSpinWheel::Neighbour(n), neighbour) << n;
    EXPECT_EQ(RouletteSpinWheel::Neighbour(37), -1);
    // Every number is on the wheel once.
    std::vector<int> seen(37, 0);
    for (int n : RouletteSpinWheel::numbers) ++seen[static_cast<size_t>(n)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 37);
}

// The wheel alone in a scene, on the fake clock.
struct Wheel : tvtest::Fixture {
    RouletteSpinWheel* wheel = nullptr;
    explicit Wheel(float scale = rl_layout::kWheelScale) {
        rt->scenes.Register(0, "Wheel", [&](tv::Node& root) {
            wheel = rl_layout::BuildWheel(&root, {-300, -50}, scale, 1);
        });
        rt->scenes.Load("Wheel");
        Frame();
    }
    tv::Node* Ball() { return wheel->Ball(); }
    float Off(int n) { return Distance(Ball()->WorldPosition(), wheel->Pocket(n)->WorldPosition()); }
};

TEST(RLWheel, TheSpinStepsThroughItsRadiiAndSpeedsAndEndsInThePocket) {
    Wheel w;
    w.Advance(1);
    const float wheelBefore = w.wheel->wheelRotator->rotation;
    w.wheel->Play(23);
    // at, ball radius, speed: sampled just after each step is due.
    struct Step {
        double at;
        float radius;  // < 0: not checked (bouncing or in the pocket)
        float speed;
    };
    const Step steps[] = {{0.1, 83, 180},        {3.3, 73, 180}, {4.3, 53, 140},
                          {4.76, 46.79363f, 75}, {6.8, -1, 30},  {7.6, -1, 0}};
    double now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        w.Advance(s.at - now, 100);
        now = s.at;
        if (s.radius > 0) {
            EXPECT_NEAR(Radius(w.Ball()), s.radius, 0.01f);
        }
        EXPECT_FLOAT_EQ(w.wheel->spinSpeed, s.speed);
        EXPECT_FLOAT_EQ(w.wheel->wheelSpeed, 40);
    }
    EXPECT_EQ(w.wheel->num, 23);
    EXPECT_TRUE(w.wheel->isStop);
    w.Advance(1);
    EXPECT_LT(w.Off(23), 0.05f);
    // The wheel kept turning all along, 40 degrees a second, and the ball in
    // its pocket with it.
    const float turned = wheelBefore - w.wheel->wheelRotator->rotation;
    EXPECT_NEAR(std::fmod(turned + 720.f, 360.f), std::fmod(40.f * 8.6f, 360.f), 1.f);
    w.Advance(5);
    EXPECT_LT(w.Off(23), 0.05f);
    EXPECT_FALSE(w.wheel->Spinning());
}

TEST(RLWheel, WhileTheBallRunsTheCarrierTurnsThreeTimesItsSpeedAgainstTheWheel) {
    Wheel w;
    w.wheel->Play(4);
    w.Advance(0.5);
    const float wheel0 = w.wheel->wheelRotator->rotation, carrier0 = w.wheel->ballRotator->rotation;
    w.Advance(1.0);  // 50 physics steps at spinSpeed 180
    auto turned = [](float a, float b) { return std::fmod(b - a + 720.f, 360.f); };
    EXPECT_NEAR(turned(wheel0, w.wheel->wheelRotator->rotation), 360 - 40, 0.5f);
    EXPECT_NEAR(turned(carrier0, w.wheel->ballRotator->rotation), 540 - 360, 0.5f);
}

TEST(RLWheel, TheFirstBallJumpsToItsPocketAndLeavesEverySpeedAsItWas) {
    Wheel w;
    w.wheel->spinSpeed = 0;
    w.wheel->SET_FIRST_BALL(19);
    EXPECT_LT(w.Off(19), 0.01f);
    EXPECT_FLOAT_EQ(w.wheel->spinSpeed, 0);
    EXPECT_FLOAT_EQ(w.wheel->wheelSpeed, 40);
    w.Advance(3);
    EXPECT_LT(w.Off(19), 0.05f) << "it turns with the wheel";
    w.wheel->SET_FIRST_BALL(40);  // no such pocket: the ball stays
    EXPECT_LT(w.Off(19), 0.05f);
}

TEST(RLWheel, TheContactWithTheNeighbourStopsTheCarrierAndBouncesIntoThePocket) {
    Wheel w;
    auto* collider = w.Ball()->GetBehaviour<BallCollider>();
    w.wheel->Play(0);
    w.Advance(4.76, 100);
    EXPECT_TRUE(collider->Armed());
    EXPECT_EQ(collider->nrObject.get(), w.wheel->Pocket(26));
    EXPECT_EQ(collider->targetObject.get(), w.wheel->Pocket(0));
    // The first contact with pocket 26 comes within one turn of the ball.
    double t = 0;
    while (!w.wheel->isStop && t < 2) {
        w.Advance(0.01, 100);
        t += 0.01;
    }
    ASSERT_TRUE(w.wheel->isStop) << "no contact within the step's 2 s";
    EXPECT_TRUE(collider->Bouncing());
    EXPECT_FALSE(w.wheel->Pocket(0)->active());
    EXPECT_FALSE(w.wheel->Pocket(26)->active());
    // The pockets come back during the bounce, the winning one first.
    w.Advance(0.85, 100);
    EXPECT_TRUE(w.wheel->Pocket(0)->active());
    EXPECT_FALSE(w.wheel->Pocket(26)->active());
    w.Advance(0.4, 100);
    EXPECT_TRUE(w.wheel->Pocket(26)->active());
    EXPECT_FALSE(collider->Bouncing());
    EXPECT_LT(w.Off(0), 0.05f);
    // Back on while the ball still lies near: no second bounce.
    w.Advance(3);
    EXPECT_LT(w.Off(0), 0.05f);
}

// Seeded spins to random numbers, every number at least once, from wherever
// the wheel and the carrier happen to be: each ends in the winning pocket.
// With the contact, the carrier stops on it and the ball bounces in (some
// bounces end after step 4, some before); without it (the ball's sensor gone,
// as if the contact came too late), step 4 puts the ball there.
TEST(RLWheel, TwoHundredSeededSpinsEachEndInTheWinningPocket) {
    for (bool contact : {true, false}) {
        SCOPED_TRACE(contact ? "with the contact" : "without the contact");
        Wheel w;
        if (!contact) w.Ball()->collider.reset();
        std::mt19937 rng(contact ? 1234 : 5678);
        std::vector<int> targets;
        for (int n = 0; n <= 36; ++n) targets.push_back(n);
        std::uniform_int_distribution<int> any(0, 36);
        while (targets.size() < 200) targets.push_back(any(rng));
        std::shuffle(targets.begin(), targets.end(), rng);
        int bouncedLate = 0, bouncedEarly = 0;
        std::uniform_real_distribution<double> idle(0.1, 0.8);
        for (size_t i = 0; i < targets.size(); ++i) {
            const int n = targets[i];
            SCOPED_TRACE("spin " + std::to_string(i) + " to " + std::to_string(n));
            // The carrier drifts to a random angle between spins.
            w.wheel->ballRotator->rotation = std::uniform_real_distribution<float>(0, 360)(rng);
            // 30 frames a second: the physics still steps 50 times.
            w.Advance(idle(rng), 30);
            w.wheel->Play(n);
            auto* collider = w.Ball()->GetBehaviour<BallCollider>();
            w.Advance(6.77, 30);
            if (collider && collider->Bouncing()) ++bouncedLate;
            if (contact && !collider->Bouncing()) ++bouncedEarly;
            w.Advance(1.2, 30);  // the last bounce ends 7.85 s in
            ASSERT_TRUE(w.wheel->isStop);
            ASSERT_LT(w.Off(n), 0.1f);
            w.Advance(0.5, 30);
            ASSERT_LT(w.Off(n), 0.1f) << "and stays there";
        }
        if (contact) {
            EXPECT_GT(bouncedLate, 10) << "some contacts come late in step 3";
            EXPECT_GT(bouncedEarly, 10);
        } else {
            EXPECT_EQ(bouncedLate, 0);
        }
    }
}

TEST(RLWheel, ThePlateShowsTheNumberAndItsCallPlaysThenItGoesBack) {
    rltest::RLFixture f;
    f.Join("game_timer_start", 10);
    tv::Node* plate = f.N("NumberWinnerAnchor");
    const tv::Vec2 rest = f.N("ResultNumber_Source")->WorldPosition();
    const tv::Vec2 out = f.N("ResultNumber_Destination")->WorldPosition();
    tv::AudioSource* sfx = Roullate_SoundManager::Inst->SFXAudio;
    f.Event("ROULETTE_START_SPIN", {{"win_card", 11}, {"timer", 20}});
    f.Advance(7.0);
    EXPECT_LT(Distance(plate->WorldPosition(), rest), 1);
    f.Advance(1.1);  // 8.1 s: out since 7.05 s
    EXPECT_LT(Distance(plate->WorldPosition(), out), 1);
    EXPECT_EQ(f.N("anchorPos")->Img().sprite, RL_Asset("number_11.svg"));
    EXPECT_EQ(sfx->lastPlayed, RL_Asset("rl_sfx_11"));
    f.Advance(2.0);  // 10.1 s: back since 9.75 s
    EXPECT_LT(Distance(plate->WorldPosition(), rest), 1);
}

TEST(RLWheel, OnlyTheTextOfANumberOnTheWheelIsCalled) {
    rltest::RLFixture f;
    tv::AudioSource* sfx = Roullate_SoundManager::Inst->SFXAudio;
    const std::pair<const char*, int> cases[] = {{"11", 11}, {"0", 0},   {"36", 36}, {"37", -1},
                                                 {"x", -1},  {"-1", -1}, {"07", -1}, {"", -1}};
    for (auto [text, effect] : cases) {
        SCOPED_TRACE(text);
        const int before = sfx->playCount;
        Roullate_Manager::Inst->WIN_NO_SOUND(text);
        if (effect < 0) {
            EXPECT_EQ(sfx->playCount, before);
        } else {
            EXPECT_EQ(sfx->playCount, before + 1);
            EXPECT_EQ(sfx->lastPlayed, RL_Asset("rl_sfx_" + std::to_string(effect)));
        }
    }
}

}  // namespace
