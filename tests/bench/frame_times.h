#pragma once
// Per-frame wall times of a benchmark, reported as their median and 99th
// percentile against the 16.7 ms budget of a frame at 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "support/headless.h"

namespace bench {

class FrameTimes {
public:
    void Start() { t0_ = std::chrono::steady_clock::now(); }
    void Stop() {
        ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count());
    }
    // With the share of the screen the renderer drew again.
    void Stop(const tv::Renderer& r) {
        Stop();
        redrawn_ += r.LastFrame().redrawn;
    }
    void Report(benchmark::State& state) {
        if (ms_.empty()) return;
        std::sort(ms_.begin(), ms_.end());
        auto at = [&](double q) {
            return ms_[std::min(ms_.size() - 1, static_cast<size_t>(q * (ms_.size() - 1) + 0.5))];
        };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["budget_share_p99"] = at(0.99) / (1000.0 / 60.0);
        state.counters["redrawn"] = redrawn_ / static_cast<double>(ms_.size());
    }

private:
    std::chrono::steady_clock::time_point t0_;
    std::vector<double> ms_;
    double redrawn_ = 0;
};

// The backends headless, or the benchmark skipped with the reason.
inline bool StartHeadless(tv::SdlPlatform& platform, benchmark::State& state) {
    if (tvtest::InitHeadless(platform)) return true;
    state.SkipWithError("no headless renderer");
    return false;
}

// One frame at 60 fps: the clock, the update, `afterUpdate`, the software
// render; timed into `times` when given.
inline void Frame(tv::ManualClock& clock, tv::Runtime& rt, tv::Renderer& r, FrameTimes* times = nullptr,
                  const std::function<void()>& afterUpdate = {}) {
    if (times) times->Start();
    clock.Advance(1.0 / 60);
    rt.Step({});
    if (afterUpdate) afterUpdate();
    rt.Render(r);
    if (times) times->Stop(r);
}

}  // namespace bench
