/*
 * Checks the easing curves that turn a time from 0 to 1 into progress, in three parts: the
 * built-in curves behind tv::Evaluate, their names, and tv::EaseCurve, which is made from keys.
 * Properties shared by the built-in curves are tested in a loop over tv::kEaseCount, and single
 * values are then compared with a table. The loops cast an index to Ease, so they need the enum's
 * values to run from 0 without gaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/ease.h"

namespace {

using tv::Ease;

std::string Name(Ease e) { return std::string(tv::EaseName(e)); }

TEST(EaseTable, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < tv::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(tv::Evaluate(e, 0), 0, 1e-6) << Name(e);
        EXPECT_NEAR(tv::Evaluate(e, 1), 1, 1e-6) << Name(e);
        EXPECT_NEAR(tv::Evaluate(e, -3), 0, 1e-6) << Name(e);
        EXPECT_NEAR(tv::Evaluate(e, 7), 1, 1e-6) << Name(e);
        // NaN compares false with everything, so a test such as t < 0 does not catch it. It has to
        // count as the start of the curve.
        EXPECT_NEAR(tv::Evaluate(e, NAN), 0, 1e-6) << Name(e);
    }
}

// The piecewise curves (in-out halves, bounce arcs) must meet where their
// pieces join; a wrong constant shows up as a jump.
TEST(EaseTable, EveryCurveIsContinuous) {
    for (int i = 0; i < tv::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        float prev = tv::Evaluate(e, 0), worst = 0;
        for (int k = 1; k <= 1000; ++k) {
            float v = tv::Evaluate(e, k / 1000.f);
            worst = std::max(worst, std::fabs(v - prev));
            prev = v;
        }
        // With steps of 0.001, a limit of 0.05 allows a slope of nearly 50. Steep but unbroken
        // stretches pass, and a jump of 0.05 or more fails.
        EXPECT_LT(worst, 0.05f) << Name(e);
    }
}

TEST(EaseTable, KnownValues) {
    struct Row {
        Ease e;
        float t, expected;
    };
    // The values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InExpo at
    // 0.5 is 2^-5 = 0.03125. InBounce mirrors OutBounce, so at 0.5 it gives 1 - 0.765625 =
    // 0.234375.
    const Row rows[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.5f, 0.5f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::InOutElastic, 0.5f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.f, 1.f},        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Row& r : rows) EXPECT_NEAR(tv::Evaluate(r.e, r.t), r.expected, 1e-5) << Name(r.e) << " at " << r.t;
}

TEST(EaseTable, BackAndElasticOvershoot) {
    auto extremes = [](Ease e) {
        // Starting from 0 and 1 means that only values outside that range change the pair. A curve
        // that stays inside returns exactly {0, 1}.
        float lo = 0, hi = 1;
        for (int k = 0; k <= 1000; ++k) {
            float v = tv::Evaluate(e, k / 1000.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.01f);  // the usual 10 % overshoot
    EXPECT_NEAR(extremes(Ease::InBack).first, -0.1f, 0.01f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.2f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.2f);
    // The plain curves stay within [0, 1].
    EXPECT_EQ(extremes(Ease::InOutCubic), (std::pair{0.f, 1.f}));
}

TEST(EaseNames, LayoutSpellingsAreAccepted) {
    EXPECT_EQ(tv::EaseFromName("easeOutExpo"), Ease::OutExpo);
    EXPECT_EQ(tv::EaseFromName("OutExpo"), Ease::OutExpo);
    EXPECT_EQ(tv::EaseFromName("EASEINOUTSINE"), Ease::InOutSine);
    EXPECT_EQ(tv::EaseFromName("Linear"), Ease::Linear);
    // The prefix "ease" is optional and case does not matter, but the prefix with nothing after it
    // names no curve.
    EXPECT_EQ(tv::EaseFromName("ease"), std::nullopt);
    EXPECT_EQ(tv::EaseFromName("OutWobble"), std::nullopt);
    for (int i = 0; i < tv::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // The round trip also fails if two curves share a name, since one name can lead back to
        // only one of them.
        EXPECT_EQ(tv::EaseFromName(tv::EaseName(e)), e);
    }
}

TEST(EaseCurveTable, JoinsKeysWithStraightLinesAndHoldsTheEnds) {
    tv::EaseCurve curve{{{0.2f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}}};
    struct Row {
        float t, expected;
    };
    // 0.35 lies half-way between the keys at 0.2 and 0.5, giving 0.4; 0.75 lies half-way between
    // 0.5 and 1, giving 0.9. Times before the first key give its value, 0, and times past the last
    // give 1.
    const Row rows[] = {{-1, 0}, {0, 0}, {0.2f, 0}, {0.35f, 0.4f}, {0.5f, 0.8f}, {0.75f, 0.9f}, {1, 1}, {3, 1}};
    for (const Row& r : rows) EXPECT_NEAR(curve(r.t), r.expected, 1e-6) << r.t;
    // A curve without keys returns the time unchanged, like Linear.
    EXPECT_FLOAT_EQ(tv::EaseCurve{}(0.3f), 0.3f);
}

}  // namespace
