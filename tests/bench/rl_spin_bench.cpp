// Frame cost (update, fixed physics steps and software render at 1280x720)
// of the Roulette table during a spin with 300 chips on the felt: the table
// zooms onto the wheel, the wheel and the ball's carrier turn on the 50 Hz
// steps with the ball's and 37 pockets' sensors, the ball bounces into its
// pocket and the number's plate slides out.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/frame_times.h"
#include "games/roulette/rl_bets.h"
#include "platform/render/sdl_platform.h"
#include "unit/roulette/rl_fixture.h"

namespace {

struct Table : rltest::RLFixture {
    explicit Table(tv::Renderer& r) { tv::SetRenderer(&r); }
    // 300 bets over every spot, a third of them the player's (they stay on
    // show; the others' vanish after 1.1 s), then the spin.
    void BetAndSpin(int round) {
        Event("ROULETTE_GAME_TIMER_START", {{"game_id", "RL" + std::to_string(round)}, {"timer", 20}});
        std::vector<std::string> spots;
        for (int n = 0; n <= 36; ++n) spots.push_back(std::to_string(n));
        for (const auto& b : rl_bets::Outside()) spots.push_back(b.id);
        const char* amounts[] = {"10", "50", "100", "500", "1000", "5000"};
        for (int i = 0; i < 300; ++i) {
            const std::string who = i % 3 == 0 ? "me" : "p" + std::to_string(i % 6);
            Bet(who, spots[static_cast<size_t>(i * 7) % spots.size()], amounts[i % 6], (i + 1) * 10);
        }
        Advance(2.0);  // every chip has landed
        Event("ROULETTE_START_SPIN", {{"win_card", (round * 11) % 37}, {"timer", 20}});
    }
    void TimedFrame(tv::Renderer& r, bench::FrameTimes& times) { bench::Frame(clock, *rt, r, &times); }
};

void BM_RouletteSpinFrame(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    Table t(platform.renderer());
    Json robots = Json::array();
    for (int i = 0; i < 6; ++i) robots.push_back(rltest::Player("p" + std::to_string(i), 500000));
    t.Join("game_timer_start", 20, robots);
    int round = 0;
    bench::FrameTimes times;
    while (state.KeepRunningBatch(540)) {
        state.PauseTiming();
        t.BetAndSpin(++round);
        state.ResumeTiming();
        // The whole spin, frame by frame: 9 s.
        for (int i = 0; i < 540; ++i) t.TimedFrame(platform.renderer(), times);
        state.PauseTiming();
        t.Event("ROULETTE_WINNER_DECLARE", {{"all_winner_slots", Json::array()}, {"last_win_cards", Json::array()}});
        t.Event("ROULETTE_WINNERS_INFO", {{"users_bets", Json::object()}});
        t.Advance(3.5);  // cleared for the next round
        state.ResumeTiming();
    }
    times.Report(state);
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_RouletteSpinFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
