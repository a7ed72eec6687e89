// Frame cost (update + software render at 1280x720) of the Slots machine at
// its busiest: five reels spinning under the win banner with its coin
// shower, and the winning lines' glowing symbols pulsing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/frame_times.h"
#include "games/slots/slot_anim.h"
#include "games/slots/slot_big_win.h"
#include "platform/render/sdl_platform.h"
#include "unit/slots/slot_fixture.h"

namespace {

struct Machine : slottest::SlotFixture {
    explicit Machine(tv::Renderer& r) { tv::SetRenderer(&r); }
    void TimedFrame(tv::Renderer& r, bench::FrameTimes& times) {
        bench::Frame(clock, *rt, r, &times, [] {
            // Keep every reel of the showing set running.
            for (tv::Node* reel : Slot_Manager::Inst->All_Slot_Animator)
                if (auto* m = reel->GetBehaviour<Slot_Reel>(); m && !m->Spinning()) m->Spin();
        });
    }
};

void BM_SlotsSpinningFrame(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    Machine m(platform.renderer());
    m.Join();
    // A big win on five lines: their glows lit, the banner open, the coins falling.
    Json lines = Json::array();
    for (int line = 1; line <= 5; ++line) lines.push_back(slottest::LineWin(line, 5, "seven", "1,000.00", 1000));
    const Json win = slottest::Result(std::vector<std::string>(15, "seven"), lines, slottest::Best(true, false, false));
    m.Event("SLOT_STOP_SPIN", win);
    m.Advance(2.1);
    Slot_BigWin::Inst->CancelInvoke("Close_BigWin_SC");  // it stays up for the measurement
    bench::FrameTimes warm, times;
    for (int i = 0; i < 30; ++i) m.TimedFrame(platform.renderer(), warm);
    for (auto _ : state) m.TimedFrame(platform.renderer(), times);
    times.Report(state);
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_SlotsSpinningFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
