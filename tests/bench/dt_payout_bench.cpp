// Frame cost (update + software render at 1280x720) of the Dragon Tiger
// table during a payout with 300 chip tokens in flight, and its share of the
// 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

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
};

void BM_DragonTigerPayoutFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tv::SdlPlatform platform;
    tv::SdlPlatform::Options opt;
    opt.headless = true;
    opt.assetDir = TAVORIN_BINARY_DIR "/assets";
    if (!platform.Init(opt)) {
        state.SkipWithError("no headless renderer");
        return;
    }
    Table t(platform.renderer());
    Json robots = Json::array();
    for (int i = 0; i < 6; ++i) robots.push_back(dttest::Player("p" + std::to_string(i), 50000));
    t.Join(15, robots);
    int round = 0;
    int64_t frames = 0;
    double ms = 0;
    while (state.KeepRunningBatch(60)) {
        state.PauseTiming();
        t.PlayToPayout(++round);
        t.Advance(0.5);  // the gather: chips start flying to the winners
        state.ResumeTiming();
        // One second of the flight, frame by frame.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) {
            t.clock.Advance(1.0 / 60);
            t.Frame();
            t.rt->Render(platform.renderer());
        }

        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames += 60;
        state.PauseTiming();
        t.Advance(3);  // settle and reset for the next round
        state.ResumeTiming();
    }
    if (frames) state.counters["budget_share"] = ms / double(frames) / (1000.0 / 60.0);
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_DragonTigerPayoutFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
