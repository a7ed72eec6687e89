#pragma once
// Per-frame wall times of a benchmark, reported as their median and 99th
// percentile against the 16.7 ms budget of a frame at 60 fps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/render/renderer.h"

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

}  // namespace bench
