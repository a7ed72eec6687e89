// Fixed 50 Hz steps and 2D contacts on the hand-advanced clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/physics/physics.h"
#include "support/fixture.h"

namespace {

using Log = std::vector<std::string>;

std::string Deg(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", d);
    return buf;
}

// Turns its node every physics step and notes each step.
struct Turner : tv::Behaviour {
    float speed = 360;  // degrees per second
    Log* log = nullptr;
    std::vector<float>* dts = nullptr;
    int steps = 0;
    void FixedUpdate(float dt) override {
        node->rotation += speed * dt;
        ++steps;
        if (dts) dts->push_back(dt);
        if (log) log->push_back("step " + std::to_string(steps));
    }
};

// Notes every contact of its node: "<self> enters <other> @<carrier angle>".
struct Toucher : tv::Behaviour {
    Log* log = nullptr;
    std::function<void(tv::Node& other)> onEnter;
    void Note(const char* what, tv::Node& other) {
        std::string line = node->name + " " + what + " " + other.name;
        if (node->parent && node->parent->name == "Carrier") line += " @" + Deg(node->parent->rotation);
        log->push_back(line);
    }
    void OnTriggerEnter2D(tv::Node& other) override {
        Note("enters", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(tv::Node& other) override { Note("leaves", other); }
    void OnCollisionEnter2D(tv::Node& other) override { Note("hits", other); }
    void OnCollisionExit2D(tv::Node& other) override { Note("parts", other); }
};

tv::Node* Sensor(tv::Node* parent, const char* name, tv::Vec2 at, Log& log, float radius = 6) {
    tv::Node* n = tv::MakeNode(parent, name, at, {2 * radius, 2 * radius});
    n->collider = std::make_unique<tv::Collider2D>();
    n->collider->radius = radius;
    n->collider->isTrigger = true;
    n->AddBehaviour<Toucher>()->log = &log;
    return n;
}

// A ball on a carrier turning about the table's centre, 100 px out, and a
// pocket on its path 45 degrees on.
struct Wheel {
    tvtest::Fixture f;
    Log log;
    Turner* turner = nullptr;
    tv::Node* ball = nullptr;
    tv::Node* pocket = nullptr;
    explicit Wheel(bool logSteps = true) {
        f.rt->scenes.Register(0, "Table", [&](tv::Node& root) {
            tv::Node* carrier = tv::MakeNode(&root, "Carrier", {0, 0}, {10, 10});
            turner = carrier->AddBehaviour<Turner>();
            if (logSteps) turner->log = &log;
            ball = Sensor(carrier, "Ball", {0, -100}, log);
            pocket = Sensor(&root, "Pocket", tv::Affine::TRS({0, 0}, 45, {1, 1}).Apply({0, -100}), log);
        });
        f.rt->scenes.Register(1, "Lobby", [](tv::Node&) {});
        f.rt->scenes.Load("Table");
        f.Frame();
    }
    // One frame of `seconds` on the clock.
    void Frame(double seconds) {
        f.clock.Advance(seconds);
        f.Frame();
    }
};

TEST(FixedStep, FramesRunWholeFiftyHertzStepsCappedAndScaled) {
    struct Row {
        double frame;
        float timeScale;
        int steps;
    };
    // Consecutive frames; the remainder carries over from one to the next.
    const std::vector<Row> rows = {
        {0.1, 1, 5},     // a long frame: five steps
        {0.01, 1, 0},    // half a step waits
        {0.01, 1, 1},    // and completes with the next frame
        {0.25, 1, 10},   // a stall: at most ten steps, the rest is dropped
        {0.02, 1, 1},    // then on as normal
        {0.1, 0, 0},     // paused: scene time stands still
        {0.08, 0.5, 2},  // slow motion: steps follow scene time
    };
    Wheel w;
    std::vector<float> dts;
    w.turner->dts = &dts;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame);
        const int before = w.turner->steps;
        w.f.rt->timeScale = r.timeScale;
        w.Frame(r.frame);
        EXPECT_EQ(w.turner->steps - before, r.steps);
    }
    for (float dt : dts) EXPECT_EQ(dt, tv::kFixedStep);
}

TEST(Contacts, ALongFrameRunsItsStepsInOrderAndASensorOnATurningChildMeetsAnotherOnce) {
    // 360 degrees per second: 7.2 degrees a step. Ball and pocket (radius 6,
    // 100 px out) overlap within 6.9 degrees of each other: from the 6th step
    // (43.2) to the 7th (50.4); apart again at the 8th (57.6).
    Wheel w;
    w.Frame(0.2);  // ten steps in one frame
    Log expected = {"step 1",
                    "step 2",
                    "step 3",
                    "step 4",
                    "step 5",
                    "step 6",
                    "Ball enters Pocket @43.2",
                    "step 7",
                    "step 8",
                    "Ball leaves Pocket @57.6",
                    "step 9",
                    "step 10"};
    // The pocket hears the same contact; where in the pair it comes is Box2D's business.
    auto pocketLines = [](Log& log) {
        Log out;
        std::erase_if(log, [&](const std::string& l) {
            bool pocket = l.rfind("Pocket ", 0) == 0;
            if (pocket) out.push_back(l);
            return pocket;
        });
        return out;
    };
    Log pocket = pocketLines(w.log);
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(pocket, (Log{"Pocket enters Ball", "Pocket leaves Ball"}));

    // Once round and back: the same contact again, exactly once more.
    w.turner->log = nullptr;
    w.log.clear();
    for (int i = 0; i < 5; ++i) w.Frame(0.2);  // 360 degrees
    pocket = pocketLines(w.log);
    EXPECT_EQ(w.log, (Log{"Ball enters Pocket @403.2", "Ball leaves Pocket @417.6"}));
    EXPECT_EQ(pocket.size(), 2u);
}

TEST(Contacts, AnInactiveColliderTouchesNothing) {
    {
        SCOPED_TRACE("inactive all along");
        Wheel w(false);
        w.pocket->SetActive(false);
        w.Frame(0.2);
        EXPECT_TRUE(w.log.empty());
        EXPECT_EQ(w.f.rt->scenes.ActivePhysics()->TouchingCount(), 0u);
        w.pocket->SetActive(true);  // the ball is past it now
        w.Frame(0.1);
        EXPECT_TRUE(w.log.empty());
    }
    {
        SCOPED_TRACE("deactivated by the contact");
        Wheel w(false);
        w.ball->GetBehaviour<Toucher>()->onEnter = [&w](tv::Node& other) {
            w.log.push_back("deactivate " + other.name);
            other.SetActive(false);
        };
        w.Frame(0.2);
        // The pocket hears nothing once inactive; the contact ends for the
        // ball with the next step.
        auto off = std::find(w.log.begin(), w.log.end(), "deactivate Pocket");
        ASSERT_NE(off, w.log.end());
        for (auto it = off + 1; it != w.log.end(); ++it) EXPECT_NE(it->rfind("Pocket ", 0), 0u) << *it;
        Log ball;
        std::copy_if(w.log.begin(), w.log.end(), std::back_inserter(ball),
                     [](const std::string& l) { return l.rfind("Ball ", 0) == 0; });
        EXPECT_EQ(ball, (Log{"Ball enters Pocket @43.2", "Ball leaves Pocket @50.4"}));
        EXPECT_EQ(w.f.rt->scenes.ActivePhysics()->TouchingCount(), 0u);
    }
}

TEST(Contacts, NobodyHearsOfADestroyedNodeNorAfterTheSceneIsGone) {
    {
        SCOPED_TRACE("destroyed by an earlier callback of the same step");
        // A ball dropped onto two pockets at once: both contacts begin in the
        // same step, and the first the ball hears of makes it destroy itself.
        tvtest::Fixture f;
        Log log;
        f.rt->scenes.Register(0, "Table", [&](tv::Node& root) {
            Sensor(&root, "A", {-5, 0}, log);
            Sensor(&root, "B", {5, 0}, log);
            tv::Node* ball = Sensor(&root, "Ball", {0, 0}, log);
            ball->GetBehaviour<Toucher>()->onEnter = [&log, ball](tv::Node&) {
                log.push_back("destroy Ball");
                ball->Destroy();
            };
        });
        f.rt->scenes.Load("Table");
        f.Frame();
        f.clock.Advance(0.02);
        f.Frame();
        auto destroyed = std::find(log.begin(), log.end(), "destroy Ball");
        ASSERT_NE(destroyed, log.end());
        EXPECT_EQ(std::count(log.begin(), log.end(), "destroy Ball"), 1);
        for (auto it = destroyed + 1; it != log.end(); ++it) EXPECT_EQ(it->find("Ball"), std::string::npos) << *it;
        f.clock.Advance(0.1);
        f.Frame();
        EXPECT_EQ(f.rt->scenes.ActivePhysics()->BodyCount(), 2u);
        EXPECT_EQ(std::count(log.begin(), log.end(), "A leaves Ball"), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "B leaves Ball"), 0);
    }
    {
        SCOPED_TRACE("scene changed while touching");
        Wheel w(false);
        w.Frame(0.12);  // six steps: touching
        ASSERT_EQ(w.log.size(), 2u);
        ASSERT_EQ(w.f.rt->scenes.ActivePhysics()->TouchingCount(), 1u);
        w.f.rt->scenes.Load("Lobby");
        w.Frame(0.02);
        w.Frame(0.1);
        EXPECT_EQ(w.log.size(), 2u);  // no one was told the contact ended
        EXPECT_EQ(w.f.rt->scenes.ActivePhysics()->BodyCount(), 0u);
    }
}

}  // namespace
