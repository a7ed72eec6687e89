// Frame cost (update + software render at 1280x720) of the Dragon Tiger
// table: idle, and during a payout with 300 chip tokens in flight.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/frame_times.h"
#include "platform/render/sdl_platform.h"
#include "unit/dragon_tiger/dt_fixture.h"

namespace {

struct Table : dttest::DTFixture {
    explicit Table(tv::Renderer& r) { tv::SetRenderer(&r); }
    // 300 bets land on the table, then the result pays them out.
    void PlayToPayout(int round) {
        Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT" + std::to_string(round)}, {"timer", 15}});
        const char* sides[] = {"dragon", "tie", "tiger"};
        Json wins = Json::object();
        for (int i = 0; i < 300; ++i) {
            std::string who = i % 4 == 0 ? "me" : "p" + std::to_string(i % 6);
            Event("DRAGON_TIGER_BET_INFO", {{"user_id", who}, {"side", sides[i % 3]}, {"user_total_bet", "10"}});
        }
        for (int i = 0; i < 6; ++i) wins["p" + std::to_string(i)] = i % 2 ? 300 : -200;
        wins["me"] = 150;
        Advance(1.2);  // every chip has landed
        Event("DRAGON_TIGER_WINNER_DECLARE", {{"win_card", "dragon"}, {"last_win_cards", Json::array()}});
        Event("DRAGON_TIGER_WINNERS_INFO", {{"users_bets", wins}});
    }
    void Join6() {
        Json robots = Json::array();
        for (int i = 0; i < 6; ++i) robots.push_back(dttest::Player("p" + std::to_string(i), 50000));
        Join(15, robots);
    }
    void TimedFrame(tv::Renderer& r, bench::FrameTimes& times) { bench::Frame(clock, *rt, r, &times); }
};

void BM_DragonTigerPayoutFrame(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    Table t(platform.renderer());
    t.Join6();
    int round = 0;
    bench::FrameTimes times;
    while (state.KeepRunningBatch(60)) {
        state.PauseTiming();
        t.PlayToPayout(++round);
        t.Advance(0.5);  // the gather: chips start flying to the winners
        state.ResumeTiming();
        // One second of the flight, frame by frame.
        for (int i = 0; i < 60; ++i) t.TimedFrame(platform.renderer(), times);
        state.PauseTiming();
        t.Advance(3);  // settle and reset for the next round
        state.ResumeTiming();
    }
    times.Report(state);
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_DragonTigerPayoutFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Seated players and the round's countdown, nobody betting.
void BM_DragonTigerIdleTable(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    Table t(platform.renderer());
    t.Join6();
    t.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT1"}, {"timer", 15}});
    for (int i = 0; i < 30; ++i) t.TimedFrame(platform.renderer(), *std::make_unique<bench::FrameTimes>());
    bench::FrameTimes times;
    int frames = 0;
    for (auto _ : state) {
        t.TimedFrame(platform.renderer(), times);
        if (++frames % 600 == 0) {  // a new round every ten seconds
            state.PauseTiming();
            t.Event("DRAGON_TIGER_GAME_TIMER_START", {{"game_id", "DT" + std::to_string(frames)}, {"timer", 15}});
            state.ResumeTiming();
        }
    }
    times.Report(state);
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_DragonTigerIdleTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
