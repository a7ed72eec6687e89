#pragma once
// One client frame: scene change, input, network polls, timers and
// sequences, behaviours, tweens, fixed physics steps (platform/physics),
// particles, then drawing. Owns the
// scheduler, tweens, scenes and input of a run and installs them as the
// process-wide services while it lives.
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/events.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/timer/clock.h"
#include "platform/timer/scheduler.h"
#include "platform/tween/tween.h"

namespace tv {

class Renderer;

class Runtime {
public:
    explicit Runtime(Clock& clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Inst;

    Clock& clock;
    Scheduler sched;
    TweenManager tweens;
    SceneManager scenes;
    InputSystem input;

    float timeScale = 1;
    float maxDelta = 0.25f;  // a stalled frame never jumps the game further
    double sceneTime = 0;
    double realTime = 0;
    float dt = 0;
    float unscaledDt = 0;
    uint64_t frame = 0;
    // Fixed steps of kFixedStep scene seconds: FixedUpdate, then physics.
    int maxFixedSteps = 10;  // per frame; a longer stall drops the rest
    uint64_t fixedSteps = 0;

    // Per-frame work of the session (network polls, open notification).
    std::vector<std::function<void()>> pollers;

    void Step(const std::vector<InputEvent>& events);
    void Render(Renderer& r);
    std::vector<Node*> Roots();

private:
    void FixedSteps();
    double lastClock_ = 0;
    bool first_ = true;
    double fixedAccumulator_ = 0;
    const Node* drawnRoot_ = nullptr;  // the scene the last frame showed
};

}  // namespace tv
