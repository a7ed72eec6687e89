#include <gtest/gtest.h>

#include "platform/timer/scheduler.h"

namespace {

struct Recorder {
    tv::OwnerId owner;
    std::vector<std::string> log;
    tv::Task Steps(tv::Scheduler* s) {
        log.push_back("a@" + std::to_string(s->sceneNow()));
        co_await tv::Wait{0.3};
        log.push_back("b");
        co_await tv::Wait{0.4};
        log.push_back("c");
        co_await tv::Wait{0};
        log.push_back("d");
    }
};

TEST(Scheduler, LongFrameRunsEverySkippedStepInOrder) {
    tv::Scheduler s;
    Recorder r;
    s.Start(r.owner, r.Steps(&s));
    ASSERT_EQ(r.log.size(), 1u);  // runs at once up to the first wait
    s.Tick(5.0, 5.0);             // one huge frame
    EXPECT_EQ((std::vector<std::string>{"a@0.000000", "b", "c"}), r.log);
    s.Tick(5.1, 5.1);  // a zero wait resumes on the next frame
    EXPECT_EQ(r.log.back(), "d");
    EXPECT_EQ(s.SequenceCount(), 0u);
}

TEST(Scheduler, WaitsAreMeasuredFromWhenTheStepWasDue) {
    tv::Scheduler s;
    Recorder r;
    s.Start(r.owner, r.Steps(&s));
    s.Tick(0.29, 0.29);
    EXPECT_EQ(r.log.size(), 1u);
    s.Tick(0.35, 0.35);  // late by 0.05: "c" is still due at 0.7, not 0.75
    EXPECT_EQ(r.log.size(), 2u);
    s.Tick(0.70, 0.70);
    EXPECT_EQ(r.log.size(), 3u);
}

TEST(Scheduler, CancellingAnOwnerDropsItsTimersAndSequences) {
    tv::Scheduler s;
    int a = 0, b = 0;
    tv::OwnerId ownerA, ownerB;
    s.Invoke(ownerA, "Stop_Loader", 1.0, [&] { ++a; });
    s.Invoke(ownerA, "Stop_Loader", 2.0, [&] { ++a; });
    s.Invoke(ownerB, "Other", 1.0, [&] { ++b; });
    Recorder r;
    s.Start(ownerA, r.Steps(&s));
    s.Cancel(ownerA, "Stop_Loader");  // every pending call of one operation
    EXPECT_FALSE(s.Pending(ownerA, "Stop_Loader"));
    s.CancelAll(ownerA);
    s.Tick(3, 3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(r.log.size(), 1u);  // the sequence never resumed
}

TEST(Scheduler, RepeatingTimerCatchesUpAndRealTimeIgnoresSceneTime) {
    tv::Scheduler s;
    int scene = 0, real = 0;
    tv::OwnerId owner;
    s.Repeat(owner, "r", 1.0, 2.0, [&] { ++scene; });
    s.Repeat(
        owner, "q", 1.0, 2.0, [&] { ++real; }, true);
    s.Tick(7.0, 1.5);     // scene time ran fast (time scale), real time did not
    EXPECT_EQ(scene, 4);  // 1, 3, 5, 7
    EXPECT_EQ(real, 1);
}

TEST(Scheduler, CallbackMayCancelItselfAndScheduleMore) {
    tv::Scheduler s;
    tv::OwnerId owner;
    std::vector<int> order;
    s.Invoke(owner, "x", 1.0, [&] {
        order.push_back(1);
        s.Invoke(owner, "x", 0.0, [&] { order.push_back(3); });  // next tick, not this one
        s.CancelAll(owner);
        s.Invoke(owner, "y", 0.0, [&] { order.push_back(2); });
    });
    s.Tick(1, 1);
    EXPECT_EQ(order, std::vector<int>{1});
    s.Tick(1.1, 1.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
