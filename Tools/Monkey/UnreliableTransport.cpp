/*
 * Decides the fate and due time of each request when it starts, and keeps the answer until
 * settle() or shutdown() hands it over. Answers from the inner transport are only stored, under
 * the mutex; settle() waits for them and then calls the game back in a fixed order. start() uses
 * random_ and now_ without the lock, so it must run on the same thread as settle().
 */
#include "Tools/Monkey/UnreliableTransport.h"

#include <algorithm>
#include <chrono>

namespace monkey
{

UnreliableTransport::UnreliableTransport(std::unique_ptr<ke::HttpTransport> inner, std::uint32_t seed,
                                         NetworkFaults faults)
    : inner_(std::move(inner)), faults_(faults), random_(seed ^ 0x5eedu)
{
}

UnreliableTransport::~UnreliableTransport()
{
    shutdown();
}

ke::HttpResponse UnreliableTransport::timedOut()
{
    ke::HttpResponse response;
    response.error = "timed out";
    return response;
}

void UnreliableTransport::start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done)
{
    std::uniform_real_distribution<double> chance(0, 1);
    const double timeout = std::max(0.0, request.timeoutSeconds);
    auto held = std::make_shared<Held>();
    held->done = std::move(done);
    const bool dropBefore = chance(random_) < faults_.dropBeforeServer;
    const bool dropAfter = chance(random_) < faults_.dropAfterServer;
    const double delay = chance(random_) < faults_.longDelay ? timeout + 1 : chance(random_) * faults_.maxDelaySeconds;
    // A reply later than the time-out is one the client has already given up on.
    held->lose = dropBefore || dropAfter || delay >= timeout;
    // A lost request ends at its time-out, not at its delay: with a time-out of 10 and a delay of
    // 11 it falls due 10 seconds from now_.
    held->due = now_ + (held->lose ? timeout : delay);
    {
        const std::lock_guard lock(mutex_);
        if (stopped_)
        {
            held->arrived = true;
            held->lose = true;
        }
        held->id = nextId_++;
        ++counts_.sent;
        if (dropBefore)
        {
            // Nobody will answer this request, so it counts as arrived at once; otherwise settle()
            // would keep it for good.
            held->arrived = true;
            ++counts_.droppedBefore;
        }
        else if (!held->arrived)
        {
            // Raised before the inner start, so that an answer arriving at once has something to
            // take off.
            ++awaitingInner_;
            if (dropAfter)
                ++counts_.droppedAfter;
            else if (held->lose)
                ++counts_.timedOut;
        }
        held_.push_back(held);
    }
    if (held->arrived)
        return;
    inner_->start(std::move(request),
                  [this, held](ke::HttpResponse response)
                  {
                      const std::lock_guard lock(mutex_);
                      held->response = std::move(response);
                      held->arrived = true;
                      --awaitingInner_;
                      answered_.notify_all();
                  });
}

void UnreliableTransport::settle(double nowSeconds)
{
    std::vector<std::shared_ptr<Held>> due;
    {
        std::unique_lock lock(mutex_);
        // This waits in real time, at most 30 seconds. A request still unanswered then stays held
        // for a later call.
        answered_.wait_for(lock, std::chrono::seconds(30), [&] { return awaitingInner_ == 0; });
        now_ = nowSeconds;
        auto ready = [&](const std::shared_ptr<Held>& held) { return held->arrived && held->due <= nowSeconds; };
        for (const auto& held : held_)
            if (ready(held))
                due.push_back(held);
        std::erase_if(held_, ready);
        counts_.delivered += due.size();
    }
    // Sorting by due time, then by id, makes the order independent of which answer came in first.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b)
                     { return a->due < b->due || (a->due == b->due && a->id < b->id); });
    // The lock is free by now, because a callback may call start(), which takes it.
    for (const auto& held : due)
        held->done(held->lose ? timedOut() : std::move(held->response));
}

void UnreliableTransport::shutdown()
{
    {
        const std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
    }
    // The real transport ends its own first; after that nothing else touches what is held.
    inner_->shutdown();
    std::vector<std::shared_ptr<Held>> rest;
    {
        const std::lock_guard lock(mutex_);
        // Taken out under the lock but answered outside it, for the same reason as in settle().
        rest.swap(held_);
    }
    for (const auto& held : rest)
    {
        ke::HttpResponse response;
        response.error = "shut down";
        held->done(std::move(response));
    }
}

UnreliableTransport::Counts UnreliableTransport::counts() const
{
    const std::lock_guard lock(mutex_);
    return counts_;
}

} // namespace monkey
