// Frame cost (update + software render at 1280x720) of the Crash flight
// screen through a 60 s flight: the trail at its full length, the axes
// scrolling from 10 s on, the exhaust and the stars streaming past, another
// player's cash-out label every second.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/frame_times.h"
#include "platform/render/sdl_platform.h"
#include "unit/crash/crash_fixture.h"

namespace {

void BM_CrashFlightFrame(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    tv::log::SetQuiet(true);
    {
        crashtest::CrashFixture f;
        tv::SetRenderer(&platform.renderer());
        f.Join({{"last_win_cards", {"1.42|a", "3.07|b", "1.00|c", "12.56|d", "2.00|e", "1.18|f", "5.4|g"}}});
        bench::FrameTimes times;
        size_t flights = 0;
        auto frame = [&](bool timed) { bench::Frame(f.clock, *f.rt, platform.renderer(), timed ? &times : nullptr); };
        while (state.KeepRunningBatch(3600)) {
            // A countdown, then a flight of more than 60 s, the player's bet in it.
            state.PauseTiming();
            f.Countdown(3);
            f.Frame();
            f.Tap("OnPlaceBet_100");
            f.Tap("GuessButtonClick");
            for (int i = 0; i < 60 * 4 + 10; ++i) frame(false);
            f.Fly(8);
            ++flights;
            state.ResumeTiming();
            for (int i = 0; i < 3600; ++i) {
                if (i % 60 == 30) {
                    state.PauseTiming();
                    f.Event("CRASH_USER_CASH_OUT",
                            {{"name", "Player " + std::to_string(i / 60)}, {"crash_reward", f.C().currentVal}});
                    state.ResumeTiming();
                }
                frame(true);
            }
            state.PauseTiming();
            state.counters["trail_points"] = static_cast<double>(f.C().LineRenderer->Line().points.size());
            f.C().ResetGame();
            state.ResumeTiming();
        }
        state.counters["flights"] = static_cast<double>(flights);
        times.Report(state);
        tv::SetRenderer(nullptr);
    }
    tv::log::SetQuiet(false);
}
BENCHMARK(BM_CrashFlightFrame)->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace
