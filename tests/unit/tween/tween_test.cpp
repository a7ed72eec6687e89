/*
 * Exercises the tween manager by feeding it explicit time steps and reading node fields between
 * them, so expected values follow from arithmetic and not from a clock. Each test makes tweens
 * through the shared tw, chains settings and callbacks onto what it returns, then advances time
 * with Update or Run. Making a tween leaves the node alone until an update, which is why delay,
 * easing and callbacks can still be set afterwards. Many end values are compared exactly, because
 * a finished tween must land on its target and not merely near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace {

using tv::Ease;
using tv::LoopType;
using tv::Vec2;

class Tweening : public ::testing::Test {
protected:
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }
    // Advances in frames of `step`, as the main loop would.
    void Run(float seconds, float step = 1 / 60.f) {
        // The last frame is cut to what is left, so the steps add up to `seconds`: Run(0.6f,
        // 0.25f) gives 0.25, 0.25 and 0.1. The 1e-6 margin keeps a rounding remainder from adding
        // one more tiny frame.
        for (float t = 0; t < seconds - 1e-6f; t += step) tw->Update(std::min(step, seconds - t));
    }
    // Members are destroyed in reverse order of declaration, so root and its nodes go while the
    // manager still exists to drop their tweens.
    tv::ScopedTweens tw;  // before the nodes: they must die first
    tv::Node root{"root"};
    tv::Node* n = root.Add("n");
};

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(Tweening, MoveUsesOutQuadByDefaultAndCompletesOnce) {
    n->position = {10, 20};
    int done = 0;
    tw->Move(n, {110, 20}, 1.f)->OnComplete([&] { ++done; });
    tw->Update(0.5f);
    ExpectNear(n->position, {85, 20});  // OutQuad(0.5) = 0.75
    // 1.1 s in total on a 1 s tween: the surplus must not carry the node past 110, hence the zero
    // tolerance.
    tw->Update(0.6f);
    ExpectNear(n->position, {110, 20}, 0);
    tw->Update(1.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tw->Count(), 0u);
    EXPECT_FALSE(tw->IsTweening(n));
}

// Start values are read when the delay is over, so a move continues from
// wherever something else left the node meanwhile; the part of the frame past
// the delay already counts.
TEST_F(Tweening, DelayPostponesStartAndTheStartValueIsReadThen) {
    int started = 0;
    tw->MoveX(n, 200, 1.f)->SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
    tw->Update(0.3f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(n->position.x, 0);
    // Moved during the delay, so a start value read when the tween was made would give 20 below
    // and not 110.
    n->position.x = 100;
    tw->Update(0.3f);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(n->position.x, 110, 1e-3);  // 0.1 s into 100 -> 200
}

TEST_F(Tweening, ZeroDurationAppliesTheEndOnTheNextUpdateAndCompletes) {
    struct Row {
        float delay;
        int updatesBeforeEnd;  // updates of 0.1 s that leave the node untouched
    };
    // With a delay of 0.25 s, updates of 0.1 s reach 0.1 and 0.2 without effect, and the third, at
    // 0.3, applies the end.
    for (Row r : {Row{0, 0}, Row{0.25f, 2}}) {
        n->scale = {1, 1};
        int done = 0;
        tw->Scale(n, {0, 0}, 0)->SetDelay(r.delay).OnComplete([&] { ++done; });
        EXPECT_EQ(n->scale, (Vec2{1, 1})) << "applied before any update";
        for (int i = 0; i < r.updatesBeforeEnd; ++i) tw->Update(0.1f);
        EXPECT_EQ(n->scale, (Vec2{1, 1}));
        tw->Update(0.1f);
        EXPECT_EQ(n->scale, (Vec2{0, 0})) << r.delay;
        tw->Update(0.1f);
        EXPECT_EQ(done, 1) << r.delay;
    }
    // Also on a frame that carries no time.
    tw->Rotate(n, 90, 0);
    tw->Update(0);
    EXPECT_EQ(n->rotation, 90);
}

TEST_F(Tweening, KillByIdStopsEveryTweenWithThatIdWithoutCompleting) {
    tv::Node* other = root.Add("other");
    int doneA = 0, doneB = 0;
    tw->Move(n, {100, 0}, 1)->SetId("fly").OnComplete([&] { ++doneA; });
    tw->Fade(other, 0, 1)->SetId("fly").OnComplete([&] { ++doneA; });
    tw->Rotate(n, 90, 1)->SetId("spin").OnComplete([&] { ++doneB; });
    tw->Update(0.5f);
    Vec2 at = n->position;
    EXPECT_TRUE(tw->IsPlaying("fly"));
    tw->Kill("fly");
    EXPECT_FALSE(tw->IsPlaying("fly"));
    // Long enough for all three tweens to have finished, so a killed one that still ran would move
    // the node or count in doneA.
    Run(2);
    EXPECT_EQ(n->position, at);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(n->rotation, 90);
}

TEST_F(Tweening, KillTargetStopsOrCompletesEveryTweenOfIt) {
    for (bool complete : {false, true}) {
        n->position = {0, 0};
        n->scale = {1, 1};
        int done = 0;
        tw->Move(n, {100, 0}, 1)->OnComplete([&] { ++done; });
        tw->Scale(n, {2, 2}, 1)->SetDelay(3);  // not started yet
        tw->Update(0.5f);
        // Half way, OutQuad has the move at 75, and the scale is still waiting out its delay. A
        // plain kill leaves both values as they are. With complete set, both jump to their ends,
        // even the one that had not started, and OnComplete runs.
        tw->KillTarget(n, complete);
        EXPECT_FALSE(tw->IsTweening(n));
        // 4.5 s in all, past the scale's 3 s delay plus 1 s, so a tween that survived the kill
        // would show.
        Run(4);
        EXPECT_EQ(done, complete ? 1 : 0);
        EXPECT_EQ(n->position.x, complete ? 100 : 75);
        EXPECT_EQ(n->scale.x, complete ? 2 : 1);
    }
}

// A common pop-up pattern: when one tween ends, clear the node's others and
// start something new.
TEST_F(Tweening, KillTargetInsideOnCompleteOfTheSameTargetIsSafe) {
    int fadeDone = 0;
    tw->Fade(n, 0, 1)->OnComplete([&] { ++fadeDone; });
    // The callback runs inside Update, while the manager is working through its tweens, and kills
    // the very tween that called it along with the fade.
    tw->Scale(n, {0, 0}, 0.2f)->OnComplete([&] {
        tw->KillTarget(n);
        tw->Rotate(n, 45, 0.1f);
    });
    tw->Update(0.25f);
    // Whether the fade moved before the kill in this update does not matter; the test only needs
    // alpha to stay put from here on.
    float alphaAtKill = n->alpha;
    EXPECT_EQ(n->rotation, 0) << "a tween made in a callback starts on the next Update";
    EXPECT_TRUE(tw->IsTweening(n));
    Run(1);
    EXPECT_EQ(fadeDone, 0);
    EXPECT_EQ(n->alpha, alphaAtKill);
    EXPECT_EQ(n->rotation, 45);
}

// Nodes kill their tweens as they die, also when that happens inside a
// callback of one of them; nothing touches the node afterwards.
TEST_F(Tweening, DestroyingANodeEndsItsTweens) {
    tv::Node* child = n->Add("child");
    int done = 0;
    tw->Move(child, {50, 50}, 1)->OnComplete([&] { ++done; });
    auto fade = tw->Fade(n, 0, 1);
    // Clearing root's children destroys n, whose fade is running this callback, and child with it.
    // Both pointers dangle from then on, so the checks below use only the tween and the manager.
    fade->OnUpdate([&] { root.children.clear(); }).OnComplete([&] { ++done; });
    tw->Update(0.1f);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_EQ(tw->Count(), 0u);
    Run(2);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweening, YoyoLoopsForeverAndRestartLoopsEndOnce) {
    int rounds = 0;
    auto yoyo = tw->Scale(n, {2, 2}, 1);
    yoyo->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++rounds; });
    struct Row {
        float dt, scale;
    };
    // The running totals are 0.5, 1.5, 2, 2.25, 3.25 and 1003.25 s. Even rounds, counted from 0,
    // grow from 1 to 2 and odd ones shrink back, so 1003.25 is a quarter into a shrinking round: 2
    // - 0.25 = 1.75.
    const Row rows[] = {{0.5f, 1.5f}, {1.0f, 1.5f}, {0.5f, 1.0f}, {0.25f, 1.25f}, {1.0f, 1.75f}, {1000.f, 1.75f}};
    for (const Row& r : rows) {
        tw->Update(r.dt);
        EXPECT_NEAR(n->scale.x, r.scale, 1e-3) << "after +" << r.dt;
    }
    // One callback for each finished round, including the 1000 that ended within the single last
    // update.
    EXPECT_EQ(rounds, 1003);
    EXPECT_TRUE(yoyo->IsActive());

    int steps = 0, done = 0;
    tv::Node* m = root.Add("m");
    tw->MoveX(m, 10, 0.5f)->SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++done;
    });
    // 0.1 s into the second round of 0.5 s, a fifth of the way from 0 to 10.
    tw->Update(0.6f);
    EXPECT_NEAR(m->position.x, 2, 1e-3) << "restarted from the start";
    tw->Update(5);
    // Three rounds give two step callbacks, since the last round reports through OnComplete
    // instead.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m->position.x, 10);
}

TEST_F(Tweening, ScaleAtSpeedTakesDistanceOverSpeed) {
    n->scale = {1, 1};
    int done = 0;
    auto t = tw->ScaleAtSpeed(n, {3, 1}, 4);  // distance 2 at 4 per second
    t->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    tw->Update(0.25f);
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);
    EXPECT_NEAR(n->scale.x, 2, 1e-4);
    tw->Update(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(n->scale, (Vec2{3, 1}));
}

TEST_F(Tweening, PathRunsThroughEveryControlPointAtAnEvenSpeed) {
    n->position = {0, 0};
    const std::vector<Vec2> points{{100, 0}, {100, 100}, {0, 100}, {30, 40}};
    int done = 0;
    tw->Path(n, points, 3, 10)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    // Starts far above any real distance, so the first frame replaces it.
    std::vector<float> closest(points.size(), 1e9f);
    float minStep = 1e9f, maxStep = 0;
    Vec2 prev = n->position;
    for (int i = 0; i < 600; ++i) {
        tw->Update(3 / 600.f);
        for (size_t k = 0; k < points.size(); ++k)
            closest[k] = std::min(closest[k], (n->position - points[k]).Length());
        float step = (n->position - prev).Length();
        minStep = std::min(minStep, step);
        maxStep = std::max(maxStep, step);
        prev = n->position;
    }
    // The straight legs alone add up to about 367, so a frame covers at least about 0.6. On a path
    // through the point, the nearest sample should be within roughly half a frame's travel.
    for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(closest[k], 0.6f) << "point " << k;
    tw->Update(0.01f);  // the frames' float sum falls a hair short of 3 s
    ExpectNear(n->position, points.back(), 0);
    EXPECT_EQ(done, 1);
    // The legs differ in length, 100 against about 67, so equal time per leg would give clearly
    // uneven steps.
    EXPECT_LT(maxStep / minStep, 1.2f);
}

TEST_F(Tweening, WorldPathAndMoveLandOnWorldPoints) {
    n->position = {200, 100};
    tv::Node* child = n->Add("child");
    tw->Path(child, {{0, 0}, {-50, 30}}, 1, 10, /*world=*/true);
    tv::Node* other = n->Add("other");
    tw->MoveWorld(other, {10, 10}, 1);
    Run(1.1f);
    ExpectNear(child->WorldPosition(), {-50, 30});
    ExpectNear(other->WorldPosition(), {10, 10});
    // The parent sits at (200, 100), so world (10, 10) is (10 - 200, 10 - 100) in its space.
    ExpectNear(other->position, {-190, -90});
}

TEST_F(Tweening, FadeChoosesImageThenTextThenGroup) {
    tv::Node* img = root.Add("img");
    img->Img().color.a = 1;
    tv::Node* txt = root.Add("txt");
    txt->Txt().color.a = 1;
    tv::Node* group = root.Add("group");
    // The same call fades a different field on each node: the image's colour, the text's colour,
    // or the node's own alpha when it has neither. The alpha checks below make sure only one of
    // them changed.
    for (tv::Node* x : {img, txt, group}) tw->Fade(x, 0.25f, 0.5f);
    Run(0.6f);
    EXPECT_EQ(img->image->color.a, 0.25f);
    EXPECT_EQ(img->alpha, 1);
    EXPECT_EQ(txt->text->color.a, 0.25f);
    EXPECT_EQ(txt->alpha, 1);
    EXPECT_EQ(group->alpha, 0.25f);
    // An explicit component fade on a node without it keeps time and touches
    // nothing (no image appears).
    int done = 0;
    tw->FadeImage(group, 0, 0.1f)->OnComplete([&] { ++done; });
    Run(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(group->image, nullptr);
}

TEST_F(Tweening, FromRelativeUnscaledAndLongSpins) {
    n->position = {5, 5};
    // The target counts as an offset: (5, 5) + (10, 0) ends at (15, 5).
    tw->Move(n, {10, 0}, 1)->SetRelative();
    tv::Node* a = root.Add("a");
    a->position = {1, 1};
    // From swaps the ends: the node jumps to (50, 50) and travels back to the (1, 1) it had.
    tw->Move(a, {50, 50}, 1)->From().SetEase(Ease::Linear);
    tv::Node* b = root.Add("b");
    // Five full turns, to be spun in full and not reduced to the equal angle 0; half way is 900.
    tw->Rotate(b, 1800, 1)->SetEase(Ease::Linear);
    tv::Node* c = root.Add("c");
    tw->MoveX(c, 100, 1)->SetUpdate(true).SetEase(Ease::Linear);
    // The first argument is scene time and the second real time. A step of zero is enough to put a
    // at its From value.
    tw->Update(0, 0);
    ExpectNear(a->position, {50, 50});
    tw->Update(0.5f, 0.25f);
    ExpectNear(a->position, {25.5f, 25.5f});
    EXPECT_NEAR(b->rotation, 900, 1e-3);
    EXPECT_NEAR(c->position.x, 25, 1e-3) << "real time, not scene time";
    tw->Update(0.6f, 0.8f);
    ExpectNear(n->position, {15, 5});
    ExpectNear(a->position, {1, 1});
    EXPECT_EQ(c->position.x, 100);
}

// Each bad tween must still finish and call back, so that code waiting on OnComplete does not
// hang.
TEST_F(Tweening, BadInputNeverCrashes) {
    int done = 0;
    tw->Move(nullptr, {1, 1}, 0.1f)->OnComplete([&] { ++done; });
    tw->Scale(n, {2, 2}, NAN)->OnComplete([&] { ++done; });
    tw->ScaleAtSpeed(n, {2, 2}, 0)->OnComplete([&] { ++done; });
    tw->Path(n, {}, 1)->OnComplete([&] { ++done; });
    tw->Path(n, {{NAN, 0}, {3, 3}, {3, 3}}, 1)->OnComplete([&] { ++done; });
    // A negative or NaN step must not disturb the clock: the 1.1 s that follow are just enough for
    // the 1 s paths, so time lost here would leave done below 5.
    tw->Update(-5);
    tw->Update(NAN);
    Run(1.1f);
    EXPECT_EQ(done, 5);
    // The path with the NaN point and the repeated point still ends on its last point.
    ExpectNear(n->position, {3, 3});
}

}  // namespace
