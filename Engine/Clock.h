#pragma once

#include <chrono>

namespace ke
{

// Seconds on a monotonic scale, and the wall clock in Unix seconds. Tests hand in a clock that they step.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double monotonic() = 0;
    virtual double wallSeconds() = 0;
};

class SystemClock final : public Clock
{
public:
    double monotonic() override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double wallSeconds() override
    {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

class SteppedClock final : public Clock
{
public:
    explicit SteppedClock(double wallStart = 1767225600.0) : wall_(wallStart) {}
    void advance(double seconds)
    {
        now_ += seconds;
        wall_ += seconds;
    }
    void setWall(double seconds) { wall_ = seconds; }
    double monotonic() override { return now_; }
    double wallSeconds() override { return wall_; }

private:
    double now_ = 0;
    double wall_;
};

} // namespace ke
