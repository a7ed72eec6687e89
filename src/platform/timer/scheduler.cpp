/*
 * Runs delayed and repeating callbacks and coroutine sequences on two clocks, scene time and real
 * time, both supplied by the caller of Tick. A tick stores the two times, fires due timers, then
 * resumes the sequences whose wait is over. Cancelling only marks entries dead; Sweep erases them
 * and destroys their coroutine frames once nothing is being run, so callbacks can add or cancel
 * work in the middle of a pass. New timers are measured from the times of the latest tick, not
 * from a live clock.
 */
#include "platform/timer/scheduler.h"

#include <algorithm>

#include "platform/log.h"

namespace tv {

// Rethrows the current exception just to read its message. Returning normally sends the coroutine
// on to its final suspend point, so the error ends this sequence and does not reach the code that
// resumed it.
void Task::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Line(std::string("sequence stopped by an error: ") + e.what());
    } catch (...) {
        log::Line("sequence stopped by an unknown error");
    }
}

// The frame has one owner: the old one is destroyed and the source is emptied, otherwise both
// tasks would destroy the same frame.
Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Task::~Task() {
    if (h_) h_.destroy();
}

namespace {
Scheduler* g_sched = nullptr;
}
Scheduler& Sched() {
    static Scheduler fallback;
    return g_sched ? *g_sched : fallback;
}
void SetScheduler(Scheduler* s) { g_sched = s; }

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() {
    for (auto& s : seqs_)
        if (s.h) s.h.destroy();
}

// A negative delay counts as zero. With scene time at 5.0, a delay of 2 gives a due time of 7.0;
// the interval of -1 marks the timer as one-shot.
uint64_t Scheduler::Invoke(Owner owner, std::string op, double delay, std::function<void()> fn, bool realTime) {
    uint64_t id = nextId_++;
    double now = realTime ? real_ : scene_;
    timers_.push_back(
        Timer{id, owner, std::move(op), now + std::max(0.0, delay), -1.0, realTime, false, std::move(fn)});
    return id;
}

uint64_t Scheduler::Repeat(Owner owner, std::string op, double first, double interval, std::function<void()> fn,
                           bool realTime) {
    uint64_t id = nextId_++;
    double now = realTime ? real_ : scene_;
    // A zero interval would fire forever within one tick.
    timers_.push_back(Timer{id, owner, std::move(op), now + std::max(0.0, first), std::max(interval, 1e-3), realTime,
                            false, std::move(fn)});
    return id;
}

void Scheduler::Cancel(Owner owner, std::string_view op) {
    for (auto& t : timers_)
        if (t.owner == owner && t.op == op) t.dead = true;
    Sweep();
}

// Timers and sequences draw ids from the same counter, so one id can be looked up in both lists.
void Scheduler::CancelId(uint64_t id) {
    for (auto& t : timers_)
        if (t.id == id) t.dead = true;
    for (auto& s : seqs_)
        if (s.id == id) s.dead = true;
    Sweep();
}

bool Scheduler::Pending(Owner owner, std::string_view op) const { return PendingCount(owner, op) > 0; }

size_t Scheduler::PendingCount(Owner owner, std::string_view op) const {
    size_t n = 0;
    for (auto& t : timers_)
        if (!t.dead && t.owner == owner && t.op == op) ++n;
    return n;
}

uint64_t Scheduler::Start(Owner owner, Task task, std::string name) {
    Task::Handle h = task.Release();
    if (!h) return 0;
    uint64_t id = nextId_++;
    h.promise().cursorScene = scene_;
    h.promise().cursorReal = real_;
    seqs_.push_back(Seq{id, owner, std::move(name), h, false, false});
    // Like a coroutine started by the engine: runs at once up to its first wait.
    size_t idx = seqs_.size() - 1;
    seqs_[idx].running = true;
    // Holds off Sweep while the coroutine runs, so a sequence that cancels itself is only marked
    // dead and its frame survives until control returns here.
    ++ticking_;
    h.resume();
    --ticking_;
    // The vector may have grown during the resume; find the entry again.
    for (auto& s : seqs_)
        if (s.id == id) {
            s.running = false;
            if (s.h.done()) s.dead = true;
            s.h.promise().suspendedTick = tickCount_;
        }
    Sweep();
    return id;
}

// An empty name matches all sequences of the owner.
void Scheduler::StopSequences(Owner owner, std::string_view name) {
    for (auto& s : seqs_)
        if (s.owner == owner && (name.empty() || s.name == name)) s.dead = true;
    Sweep();
}

bool Scheduler::Running(Owner owner, std::string_view name) const {
    for (auto& s : seqs_)
        if (!s.dead && s.owner == owner && (name.empty() || s.name == name)) return true;
    return false;
}

void Scheduler::CancelAll(Owner owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.dead = true;
    for (auto& s : seqs_)
        if (s.owner == owner) s.dead = true;
    Sweep();
}

void Scheduler::CancelAllTimers(Owner owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.dead = true;
    Sweep();
}

// The order matters: a predicate wins over a next-frame wait, and the wake time counts only when
// neither is set. A next-frame wait suspended in tick 7 is ready from tick 8.
bool Scheduler::Ready(Seq& s) const {
    auto& p = s.h.promise();
    if (s.h.done()) return true;
    if (p.until) return p.until();
    if (p.nextFrame) return tickCount_ > p.suspendedTick;
    return (p.real ? real_ : scene_) >= p.wake;
}

void Scheduler::Tick(double sceneNow, double realNow) {
    scene_ = sceneNow;
    real_ = realNow;
    ++tickCount_;
    ++ticking_;

    // Timers, earliest due first. Timers added while running wait for the next
    // tick, so a zero-delay call never loops within one frame.
    const uint64_t limit = nextId_;
    for (int guard = 0; guard < 100000; ++guard) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
            const Timer& t = timers_[i];
            if (t.dead || t.id >= limit) continue;
            if (t.due > (t.real ? real_ : scene_)) continue;
            if (best < 0 || t.due < timers_[best].due || (t.due == timers_[best].due && t.id < timers_[best].id))
                best = i;
        }
        if (best < 0) break;
        Timer& t = timers_[best];
        std::function<void()> fn = t.fn;  // the vector may grow inside fn
        // Updated before the call, so a one-shot no longer counts as pending inside its own
        // callback. A late repeat catches up: due 1.0, interval 0.25 and scene time 1.6 give calls
        // for 1.0, 1.25 and 1.5, leaving 1.75 as the next due time.
        if (t.interval < 0)
            t.dead = true;
        else
            t.due += t.interval;
        if (fn) fn();
    }

    // Sequences that existed when the tick began.
    const size_t count = seqs_.size();
    for (size_t i = 0; i < count && i < seqs_.size(); ++i) {
        if (seqs_[i].dead || seqs_[i].running) continue;
        uint64_t id = seqs_[i].id;
        for (int guard = 0; guard < 10000; ++guard) {
            // Re-find by id: resuming may add sequences and move the vector.
            Seq* s = nullptr;
            if (i < seqs_.size() && seqs_[i].id == id) s = &seqs_[i];
            if (!s || s->dead) break;
            // Must come before Ready, which also returns true for a finished coroutine, and
            // resuming one is undefined behaviour.
            if (s->h.done()) {
                s->dead = true;
                break;
            }
            if (!Ready(*s)) break;
            auto& p = s->h.promise();
            bool timed = !p.until && !p.nextFrame;
            if (timed) {
                if (p.real) {
                    p.cursorReal = p.wake;
                    p.cursorScene = scene_;
                } else {
                    // The cursor takes the requested wake time, not the later tick time: a wake at
                    // 2.0 handled at 2.03 leaves it at 2.0. The other clock has no such target and
                    // takes its current time.
                    p.cursorScene = p.wake;
                    p.cursorReal = real_;
                }
            } else {
                p.cursorScene = scene_;
                p.cursorReal = real_;
            }
            // Cleared before resuming, since a leftover predicate or flag would take precedence
            // over a timed wait set next.
            p.until = nullptr;
            p.nextFrame = false;
            s->running = true;
            Task::Handle h = s->h;
            h.resume();
            s = (i < seqs_.size() && seqs_[i].id == id) ? &seqs_[i] : nullptr;
            if (!s) break;
            s->running = false;
            if (h.done()) {
                s->dead = true;
                break;
            }
            h.promise().suspendedTick = tickCount_;
            // Only timed waits catch up within one tick.
            if (h.promise().until || h.promise().nextFrame) break;
        }
    }
    --ticking_;
    Sweep();
}

// Does nothing during a tick or a first run, which keeps the indices used there valid. Sequence
// entries hold bare handles, so the frame has to be destroyed by hand before its entry goes.
void Scheduler::Sweep() {
    if (ticking_ > 0) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
    auto it = std::remove_if(seqs_.begin(), seqs_.end(), [](Seq& s) {
        if (!s.dead || s.running) return false;
        if (s.h) s.h.destroy();
        s.h = {};
        return true;
    });
    seqs_.erase(it, seqs_.end());
}

size_t Scheduler::TimerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; });
}
size_t Scheduler::SequenceCount() const {
    return std::count_if(seqs_.begin(), seqs_.end(), [](const Seq& s) { return !s.dead; });
}

}  // namespace tv
