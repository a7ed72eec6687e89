#pragma once
#include <chrono>

namespace tv {

// Seconds on a monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SteadyClock : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Advanced by hand: tests run minutes of game time in microseconds.
class ManualClock : public Clock {
public:
    double Now() const override { return t_; }
    void Advance(double seconds) { t_ += seconds; }
    void Set(double t) { t_ = t; }

private:
    double t_ = 0;
};

}  // namespace tv
