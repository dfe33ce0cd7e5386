#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace kvs
{

// The server's sense of time: Unix seconds. The game and the tests hand in a clock that they step.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() = 0;
};

class SystemClock final : public Clock
{
public:
    std::int64_t now() override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

// The server's chance: a uniform integer between two bounds, both included. Handed in so that runs can be repeated.
class Random
{
public:
    virtual ~Random() = default;
    virtual int between(int low, int high) = 0;
};

class SeededRandom final : public Random
{
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int between(int low, int high) override
    {
        if (high < low)
            high = low;
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }

private:
    std::mt19937 engine_;
};

} // namespace kvs
