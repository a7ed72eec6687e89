// Cost of one client frame (update + software render at 1280x720) of a busy
// scene: 500 moving, rotating, tinted sprites and 100 text labels; of the
// idle lobby; and the floor: one full-screen copy by the same renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "bench/frame_times.h"
#include "platform/render/sdl_platform.h"
#include "unit/lobby/lobby_fixture.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/tween/tween.h"

namespace {

// The turn is scaled by dt, so a sprite covers the same angle per second whatever the frame rate.
struct Spinner : tv::Behaviour {
    float speed = 90;
    void Update(float dt) override { node->rotation += speed * dt; }
};

void BuildBusyScene(tv::Node& root) {
    tv::Node* bg = tv::MakeNode(&root, "bg", {0, 0}, {1280, 720});
    bg->Img().sprite = "dragon_tiger/table.svg";
    const char* chips[] = {"dragon_tiger/chip_10.svg", "dragon_tiger/chip_50.svg", "dragon_tiger/chip_100.svg",
                           "dragon_tiger/chip_500.svg"};
    // A grid of 25 columns and 20 rows: the integer division i / 25 gives the row. Sprite 499 is
    // column 24, row 19, so it sits at x = 24 * 50 - 600 = 600, y = 19 * 34 - 330 = 316.
    for (int i = 0; i < 500; ++i) {
        tv::Node* n = tv::MakeNode(&root, "chip", {float(i % 25) * 50 - 600, float(i / 25) * 34 - 330}, {44, 44});
        n->Img().sprite = chips[i % 4];
        // Green steps through 0.8, 0.9 and 1.0, and alpha stays below 1, so the chips are tinted
        // and translucent rather than plain copies.
        n->Img().color = tv::Color{1, 0.8f + 0.2f * float(i % 3) / 2, 0.9f, 0.95f};
        n->AddBehaviour<Spinner>()->speed = 30.f + float(i % 7) * 20.f;
        // Endless back-and-forth moves keep every chip in motion however long the measurement
        // runs; durations from 0.8 to 1.2 s keep them from moving in step.
        tv::Tweens()
            .Move(n, n->position + tv::Vec2{40, 25}, 0.8f + float(i % 5) * 0.1f)
            ->SetLoops(-1, tv::LoopType::Yoyo)
            .SetEase(tv::Ease::InOutSine);
    }
    for (int i = 0; i < 100; ++i) {
        tv::Node* t = tv::MakeNode(&root, "label", {float(i % 10) * 120 - 540, float(i / 10) * 64 - 290}, {110, 30});
        // The number makes each of the 100 strings different, so no two labels share the same
        // text.
        t->Txt().text = "Player " + std::to_string(1000 + i) + "  ₹" + std::to_string(i * 125);
        t->Txt().size = 18;
        t->Txt().color = tv::Color::Rgb(0xffe9a8);
    }
}

void BM_BusyFrame(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    tv::SetRenderer(&platform.renderer());
    tv::ManualClock clock;
    {
        // The inner scope destroys the runtime and its scene before the global renderer is cleared
        // and the platform goes away.
        tv::Runtime rt(clock);
        rt.scenes.Register(0, "Busy", BuildBusyScene);
        rt.scenes.Load("Busy");
        rt.Step({});
        for (int i = 0; i < 3; ++i) bench::Frame(clock, rt, platform.renderer());  // warm the texture and text caches
        bench::FrameTimes times;
        for (auto _ : state) bench::Frame(clock, rt, platform.renderer(), &times);
        times.Report(state);
    }
    tv::SetRenderer(nullptr);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The lobby with nothing happening but its own animations.
void BM_LobbyIdle(benchmark::State& state) {
    tv::SdlPlatform platform;
    if (!bench::StartHeadless(platform, state)) return;
    tv::log::SetQuiet(true);
    {
        lobbytest::LobbyFixture f;
        tv::SetRenderer(&platform.renderer());
        f.EnterLobby();
        // Half a second of simulated time (30 frames of 1/60 s) passes untimed before the
        // measurement.
        for (int i = 0; i < 30; ++i) bench::Frame(f.clock, *f.rt, platform.renderer());
        bench::FrameTimes times;
        for (auto _ : state) bench::Frame(f.clock, *f.rt, platform.renderer(), &times);
        times.Report(state);
        tv::SetRenderer(nullptr);
    }
    tv::log::SetQuiet(false);
}
BENCHMARK(BM_LobbyIdle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: one opaque full-screen copy by SDL's software renderer, what
// any frame that changes everywhere costs at least.
void BM_FullScreenCopy(benchmark::State& state) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, 0xff204030u);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    // A failed renderer also leaves t null, so the one check below covers both failures.
    SDL_Texture* t = r ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
    if (!t) {
        state.SkipWithError("no software renderer");
        return;
    }
    // Without blending the copy overwrites the pixels instead of mixing them with the target.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    bench::FrameTimes times;
    for (auto _ : state) {
        times.Start();
        SDL_RenderCopy(r, t, nullptr, nullptr);
        // SDL may queue render commands; the flush makes the copy happen before the clock stops.
        SDL_RenderFlush(r);
        times.Stop();
    }
    times.Report(state);
    // The texture belongs to the renderer and the renderer draws into `screen`, so they are
    // released in that order, surfaces last.
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

// Supplies main(), which runs the benchmarks registered by every file linked into the program.
BENCHMARK_MAIN();
