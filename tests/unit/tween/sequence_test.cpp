#include <gtest/gtest.h>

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

class Sequencing : public ::testing::Test {
protected:
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }
    void Run(float seconds, float step) {
        for (float t = 0; t < seconds - 1e-6f; t += step) tw->Update(std::min(step, seconds - t));
    }
    std::function<void()> Note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
    // A chip flight: out to the bet area, a sound cue half-way, on to the
    // table, a pause, then the total is shown.
    tv::SequencePtr ChipFlight() {
        auto s = tw->Sequence(owner);
        s->Append(tw->Move(chip, {100, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete(Note("out")))
            .Join(tw->Scale(chip, {2, 2}, 0.25f)->SetEase(Ease::Linear))
            .AppendCallback(Note("landed"))
            .Append(tw->Move(chip, {100, 50}, 0.5f)->SetEase(Ease::Linear).OnComplete(Note("table")))
            .InsertCallback(0.25f, Note("cue"))
            .AppendInterval(0.2f)
            .AppendCallback(Note("total"));
        s->OnComplete(Note("done"));
        return s;
    }
    tv::ScopedTweens tw;
    tv::OwnerId owner;
    tv::Node root{"root"};
    tv::Node* chip = root.Add("chip");
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Whatever the frame length -- even one frame for the whole timeline -- every
// step runs, in time order, and the chip ends where smooth frames leave it.
TEST_F(Sequencing, ALongFrameStillRunsEveryStepInOrder) {
    for (float step : {1 / 60.f, 0.3f, 10.f}) {
        chip->position = {0, 0};
        chip->scale = {1, 1};
        log.clear();
        auto s = ChipFlight();
        EXPECT_FLOAT_EQ(s->Duration(), 1.2f);
        Run(10, step);
        EXPECT_EQ(log, (Log{"cue", "out", "landed", "table", "total", "done"})) << "frame " << step;
        EXPECT_EQ(chip->position, (Vec2{100, 50})) << "frame " << step;
        EXPECT_EQ(chip->scale, (Vec2{2, 2}));
        EXPECT_EQ(tw->Count(), 0u);
    }
}

TEST_F(Sequencing, JoinedAndLaterTweensStartWhenReached) {
    auto s = ChipFlight();
    tw->Update(0.125f);
    EXPECT_NEAR(chip->position.x, 25, 1e-3);
    EXPECT_NEAR(chip->scale.x, 1.5f, 1e-3) << "joined: runs alongside the first move";
    chip->position.x = 90;  // nudged before the second move starts
    tw->Update(0.625f);     // 0.75 s: half-way through the second move
    EXPECT_NEAR(chip->position.x, 100, 1e-3) << "the first move ends before the second reads its start";
    EXPECT_NEAR(chip->position.y, 25, 1e-3);
    EXPECT_EQ(log, (Log{"cue", "out", "landed"}));
}

TEST_F(Sequencing, RestartLoopsRewindAndRunCallbacksEachRound) {
    auto s = ChipFlight();
    s->SetLoops(2);
    tw->Update(1.3f);  // 0.1 s into the second round
    EXPECT_NEAR(chip->position.x, 20, 1e-3) << "rewound to the first move";
    EXPECT_NEAR(chip->position.y, 0, 1e-3);
    tw->Update(5);
    EXPECT_EQ(log, (Log{"cue", "out", "landed", "table", "total", "cue", "out", "landed", "table", "total", "done"}));
}

TEST_F(Sequencing, YoyoPlaysTheTimelineBackAndEndsWhereItBegan) {
    chip->position = {7, 7};
    auto s = ChipFlight();
    s->SetLoops(2, LoopType::Yoyo);
    tw->Update(1.45f);  // 0.25 s back: through the pause into the second move
    EXPECT_NEAR(chip->position.x, 100, 1e-3);
    EXPECT_NEAR(chip->position.y, 45, 1e-3);
    tw->Update(5);
    EXPECT_EQ(chip->position, (Vec2{7, 7}));
    EXPECT_EQ(chip->scale, (Vec2{1, 1}));
    // Reached again on the way back: the callbacks before the turn.
    EXPECT_EQ(log, (Log{"cue", "out", "landed", "table", "total", "landed", "cue", "done"}));
}

TEST_F(Sequencing, KillingFromInsideStopsEverythingAfterIt) {
    auto s = ChipFlight();
    s->InsertCallback(0.6f, [&] { s->Kill(); });
    Run(3, 0.05f);
    EXPECT_EQ(log, (Log{"cue", "out", "landed"}));
    EXPECT_FALSE(tw->IsTweening(chip));
    EXPECT_FALSE(tw->IsTweening(owner));
    float y = chip->position.y;
    Run(1, 0.05f);
    EXPECT_EQ(chip->position.y, y);
    EXPECT_LT(y, 20);
}

TEST_F(Sequencing, CompleteRunsTheRestInOrder) {
    auto s = ChipFlight();
    tw->Update(0.1f);
    s->Complete();
    EXPECT_EQ(log, (Log{"cue", "out", "landed", "table", "total", "done"}));
    EXPECT_EQ(chip->position, (Vec2{100, 50}));
    // Asked for inside one of its own callbacks, it happens right after.
    log.clear();
    chip->position = {0, 0};
    auto t = ChipFlight();
    t->InsertCallback(0.1f, [&] { t->Complete(); });
    tw->Update(0.15f);
    EXPECT_EQ(log, (Log{"cue", "out", "landed", "table", "total", "done"}));
}

// The sequence belongs to a controller; one of the nodes it moves dies
// half-way. Its part stops, the rest of the timeline carries on.
TEST_F(Sequencing, ANodeDestroyedMidSequenceIsLeftAlone) {
    tv::Node* badge = root.Add("badge");
    auto s = tw->Sequence(owner);
    s->Append(tw->Move(badge, {10, 0}, 1)->OnComplete(Note("badge")))
        .Join(tw->Move(chip, {0, 10}, 1))
        .AppendCallback(Note("after"));
    tw->Update(0.5f);
    const tv::Owner gone = badge;
    badge->Detach();  // the returned unique_ptr dies here
    EXPECT_FALSE(tw->IsTweening(gone));
    Run(2, 0.1f);
    EXPECT_EQ(log, (Log{"after"}));
    EXPECT_EQ(chip->position, (Vec2{0, 10}));
}

TEST_F(Sequencing, NestedSequencesKeepTheirPlaceAndOrder) {
    for (int loops : {1, 2}) {
        log.clear();
        chip->position = {0, 0};
        auto inner = tw->Sequence(owner);
        inner->AppendInterval(0.2f)
            .AppendCallback(Note("inner"))
            .Append(tw->MoveX(chip, 30, 0.2f)->OnComplete(Note("moved")))
            .InsertCallback(0, Note("inner-start"));
        auto outer = tw->Sequence(owner);
        outer->AppendCallback(Note("a")).AppendInterval(0.1f).Append(inner).AppendCallback(Note("b"));
        outer->SetLoops(loops).OnComplete(Note("done"));
        EXPECT_FLOAT_EQ(outer->Duration(), 0.5f);
        tw->Update(10);
        Log once{"a", "inner-start", "inner", "moved", "b"};
        Log expected = once;
        if (loops == 2) expected.insert(expected.end(), once.begin(), once.end());
        expected.push_back("done");
        EXPECT_EQ(log, expected) << loops << " loops";
        EXPECT_EQ(chip->position.x, 30);
    }
}

TEST_F(Sequencing, CallbacksOnlyRunOnTheNextUpdate) {
    auto s = tw->Sequence(owner);
    s->AppendCallback(Note("a")).AppendCallback(Note("b")).OnComplete(Note("done"));
    EXPECT_TRUE(log.empty());
    tw->Update(0);
    EXPECT_EQ(log, (Log{"a", "b", "done"}));
}

TEST_F(Sequencing, OnlyFreshTweensJoin) {
    auto running = tw->Move(chip, {5, 5}, 1);
    tw->Update(0.1f);
    auto s = tw->Sequence(owner);
    s->Append(running).Append(nullptr).Append(s);
    EXPECT_EQ(s->ItemCount(), 0u);
    auto fresh = tw->Rotate(chip, 10, 0.5f);
    s->Append(fresh);
    auto other = tw->Sequence(owner);
    other->Append(fresh);
    EXPECT_EQ(other->ItemCount(), 0u) << "already in a sequence";
    EXPECT_EQ(s->ItemCount(), 1u);
    EXPECT_EQ(tw->Count(), 3u);  // running, s, other: fresh belongs to s
}

}  // namespace
