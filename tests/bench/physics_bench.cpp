// Cost of one fixed physics step of a roulette-sized wheel: 37 pocket
// sensors on a turning wheel, a ball sensor on a carrier turning the other
// way, in a scene of 1500 nodes without colliders (every step walks them all).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/runtime.h"

namespace {

struct Turn : tv::Behaviour {
    float speed = 40;
    void FixedUpdate(float dt) override { node->rotation += speed * dt; }
};

struct Counter : tv::Behaviour {
    int64_t* hits = nullptr;
    void OnTriggerEnter2D(tv::Node&) override { ++*hits; }
};

tv::Node* Sensor(tv::Node* parent, tv::Vec2 at, float r) {
    tv::Node* n = tv::MakeNode(parent, "sensor", at, {2 * r, 2 * r});
    n->collider = std::make_unique<tv::Collider2D>();
    n->collider->radius = r;
    n->collider->isTrigger = true;
    return n;
}

void BM_WheelPhysicsStep(benchmark::State& state) {
    tv::ManualClock clock;
    int64_t hits = 0;
    {
        tv::Runtime rt(clock);
        rt.scenes.Register(0, "Wheel", [&](tv::Node& root) {
            for (int i = 0; i < 1500; ++i) tv::MakeNode(&root, "plain", {float(i % 40), float(i / 40)}, {10, 10});
            tv::Node* wheel = tv::MakeNode(&root, "wheel", {0, 0}, {200, 200});
            wheel->AddBehaviour<Turn>()->speed = 40;
            for (int i = 0; i < 37; ++i)
                Sensor(wheel, tv::Affine::TRS({0, 0}, float(i) * 360.f / 37.f, {1, 1}).Apply({0, -47}), 3.5f);
            tv::Node* carrier = tv::MakeNode(&root, "carrier", {0, 0}, {10, 10});
            carrier->AddBehaviour<Turn>()->speed = -225;
            Sensor(carrier, {0, -47}, 3.f)->AddBehaviour<Counter>()->hits = &hits;
        });
        rt.scenes.Load("Wheel");
        rt.Step({});
        auto t0 = std::chrono::steady_clock::now();
        int64_t steps = 0;
        for (auto _ : state) {
            clock.Advance(tv::kFixedStep);
            rt.Step({});
            ++steps;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // A frame of 60 fps runs 0.83 steps on average: the budget share of
        // one step of this scene, frame work included.
        if (steps) state.counters["budget_share"] = ms / double(steps) / (1000.0 / 60.0);
        state.counters["contacts_per_s"] =
            benchmark::Counter(double(hits) / (double(steps) * tv::kFixedStep), benchmark::Counter::kDefaults);
    }
}
BENCHMARK(BM_WheelPhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
