#include "platform/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/auth/phone_auth.h"
#include "platform/http/http.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/lifetime.h"
#include "platform/scene/scene_draw.h"
#include "platform/services.h"

namespace tv {

Runtime* Runtime::Inst = nullptr;

Runtime::Runtime(Clock& c) : clock(c) {
    Inst = this;
    SetScheduler(&sched);
    SetTweens(&tweens);
    SetScenes(&scenes);
    SetInputSystem(&input);
    ClearOwnerCleanups();
    AddOwnerCleanup([](Owner owner) {
        HttpClient().CancelOwner(owner);
        auth::PhoneAuthProvider::GetInstance(nullptr).OwnerGone(owner);
    });
    scenes.onSceneUnloading.push_back([this](const std::string&) { input.Reset(); });
    lastClock_ = clock.Now();
}

Runtime::~Runtime() {
    // Scenes go first: their destructors still reach the scheduler and tweens.
    scenes.Clear();
    ClearOwnerCleanups();
    SetInputSystem(nullptr);
    SetScenes(nullptr);
    SetTweens(nullptr);
    SetScheduler(nullptr);
    if (Inst == this) Inst = nullptr;
}

std::vector<Node*> Runtime::Roots() { return {scenes.ActiveRoot(), scenes.Persistent()}; }

void Runtime::Step(const std::vector<InputEvent>& events) {
    // A requested scene change happens between frames.
    scenes.ApplyPending();

    double now = clock.Now();
    double raw = first_ ? 0.0 : now - lastClock_;
    first_ = false;
    lastClock_ = now;
    raw = std::clamp(raw, 0.0, static_cast<double>(maxDelta));
    unscaledDt = static_cast<float>(raw);
    dt = unscaledDt * timeScale;
    realTime += raw;
    sceneTime += raw * timeScale;
    ++frame;

    for (auto& e : events) input.Handle(e, Roots());
    for (size_t i = 0; i < pollers.size(); ++i) pollers[i]();
    sched.Tick(sceneTime, realTime);
    scenes.UpdateBehaviours(dt);
    tweens.Update(dt, unscaledDt);
    FixedSteps();
    if (scenes.ActiveRoot()) UpdateParticles(*scenes.ActiveRoot(), dt);
    UpdateParticles(*scenes.Persistent(), dt);
    scenes.FlushDestroyed();
    // What the frame logged goes out in one write.
    log::Flush();
}

void Runtime::FixedSteps() {
    fixedAccumulator_ += dt;
    // A hair of slack: frames of 1/60 s sum to a step's worth a rounding
    // error short of it.
    constexpr double kSlack = 1e-7;
    for (int n = 0; fixedAccumulator_ + kSlack >= kFixedStep; ++n) {
        if (n == maxFixedSteps) {
            fixedAccumulator_ = std::fmod(fixedAccumulator_, double(kFixedStep));
            break;
        }
        fixedAccumulator_ -= kFixedStep;
        ++fixedSteps;
        scenes.FixedUpdateBehaviours(kFixedStep);
        scenes.StepPhysics(kFixedStep);
    }
}

void Runtime::Render(Renderer& r) {
    // The old scene's pictures and sounds go before the new scene's are made.
    const bool newScene = scenes.ActiveRoot() != drawnRoot_ && drawnRoot_;
    if (newScene) {
        AudioOut().Trim();
        r.LetGo();
    }
    r.Begin(Color::Rgb(0x07060c));
    SceneDrawer drawer(r);
    if (scenes.ActiveRoot()) drawer.Draw(*scenes.ActiveRoot(), realTime);
    drawer.Draw(*scenes.Persistent(), realTime);
    r.End();
    // Once the new scene has been drawn, what it asked for and did not draw goes.
    if (newScene) r.Trim();
    drawnRoot_ = scenes.ActiveRoot();
}

}  // namespace tv
