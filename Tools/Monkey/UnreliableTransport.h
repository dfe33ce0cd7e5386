#pragma once

#include "Engine/Http.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace monkey
{

// How badly the network behaves, as chances per request and a spread of delays in game-seconds.
struct NetworkFaults
{
    double dropBeforeServer = 0.03; // the request never reaches the server
    double dropAfterServer = 0.03;  // the server acts, but its reply is lost
    double maxDelaySeconds = 4;     // each reply waits a random time up to this; so replies overtake each other
    double longDelay = 0.05;        // the chance of a delay past the request's own time-out
};

// A transport that passes requests to a real one and hands the replies back late, out of order or not at all,
// on the game's own clock. A lost reply ends as a time-out once the request's time-out has passed, so that
// each request still ends exactly once. The game's loop calls settle() before every frame.
class UnreliableTransport final : public ke::HttpTransport
{
public:
    UnreliableTransport(std::unique_ptr<ke::HttpTransport> inner, std::uint32_t seed, NetworkFaults faults = {});
    ~UnreliableTransport() override;

    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override;
    void shutdown() override;

    // Waits until every request handed to the real transport has come back from it, so that play does not
    // race the server, then hands over the replies that are due at `nowSeconds`.
    void settle(double nowSeconds);

    struct Counts
    {
        std::uint64_t sent = 0, delivered = 0, droppedBefore = 0, droppedAfter = 0, timedOut = 0;
    };
    Counts counts() const;

private:
    struct Held
    {
        std::uint64_t id = 0;
        double due = 0;
        bool arrived = false; // the real transport has answered, or will never be asked
        bool lose = false;    // the answer is thrown away and the request times out
        ke::HttpResponse response;
        std::function<void(ke::HttpResponse)> done;
    };
    static ke::HttpResponse timedOut();

    std::unique_ptr<ke::HttpTransport> inner_;
    NetworkFaults faults_;
    std::mt19937 random_;
    double now_ = 0;
    std::uint64_t nextId_ = 1;

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::shared_ptr<Held>> held_;
    size_t awaitingInner_ = 0;
    bool stopped_ = false;
    Counts counts_;
};

} // namespace monkey
