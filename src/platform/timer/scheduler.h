#pragma once
// Timed calls and timed sequences, each owned by an object (a node, a
// controller) through its owner id (platform/owner.h). Cancelling an owner
// drops everything it scheduled; nothing fires for a destroyed owner, and a
// new object never inherits an old one's timers.
//
// Scene time runs with the time scale; real time does not (connection timers).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/owner.h"

namespace tv {

// A timed sequence written as a coroutine:
//   Task Reveal() { co_await Wait(0.3); Flip(); co_await Wait(0.4); ... }
// Started with Scheduler::Start; its frame is destroyed when it finishes or
// when its owner is cancelled. Member-function coroutines copy their
// arguments into the frame, so pass values, not references to temporaries.
class Task {
public:
    struct promise_type {
        double cursorScene = 0;  // time the sequence is logically at
        double cursorReal = 0;
        uint64_t suspendedTick = 0;
        double wake = 0;         // resume when the clock reaches this
        bool real = false;       // wake measured on real time
        bool nextFrame = false;  // resume on the next tick
        std::function<bool()> until;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;
    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    ~Task();
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// co_await Wait(s): scene time. The wait is measured from when the previous
// step was due, so a long frame runs every skipped step in order.
struct Wait {
    double seconds;
    bool real = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        auto& p = h.promise();
        p.real = real;
        p.wake = (real ? p.cursorReal : p.cursorScene) + (seconds > 0 ? seconds : 0);
        p.nextFrame = seconds <= 0;
    }
    void await_resume() const noexcept {}
};
inline Wait WaitReal(double seconds) { return Wait{seconds, true}; }
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> cond;
    bool await_ready() const { return cond(); }
    void await_suspend(Task::Handle h) { h.promise().until = std::move(cond); }
    void await_resume() const noexcept {}
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    uint64_t Invoke(Owner owner, std::string op, double delay, std::function<void()> fn, bool realTime = false);
    uint64_t Repeat(Owner owner, std::string op, double first, double interval, std::function<void()> fn,
                    bool realTime = false);
    // Every pending call of one operation of an owner.
    void Cancel(Owner owner, std::string_view op);
    void CancelId(uint64_t id);
    bool Pending(Owner owner, std::string_view op) const;
    size_t PendingCount(Owner owner, std::string_view op) const;

    uint64_t Start(Owner owner, Task task, std::string name = {});
    void StopSequences(Owner owner, std::string_view name);
    bool Running(Owner owner, std::string_view name) const;

    // Everything an owner scheduled: timers and sequences.
    void CancelAll(Owner owner);
    void CancelAllTimers(Owner owner);

    // Runs what is due, in due-time order.
    void Tick(double sceneNow, double realNow);
    double sceneNow() const { return scene_; }
    double realNow() const { return real_; }
    size_t TimerCount() const;
    size_t SequenceCount() const;

private:
    struct Timer {
        uint64_t id;
        Owner owner;
        std::string op;
        double due;
        double interval;  // <0: once
        bool real;
        bool dead = false;
        std::function<void()> fn;
    };
    struct Seq {
        uint64_t id;
        Owner owner;
        std::string name;
        Task::Handle h;
        bool dead = false;
        bool running = false;
    };
    bool Ready(Seq& s) const;
    void Sweep();
    std::vector<Timer> timers_;
    std::vector<Seq> seqs_;
    uint64_t nextId_ = 1;
    double scene_ = 0, real_ = 0;
    int ticking_ = 0;
    uint64_t tickCount_ = 0;
};

// The process-wide scheduler of the running client (tests may install their
// own).
Scheduler& Sched();
void SetScheduler(Scheduler* s);

}  // namespace tv
