/*
 * Passes requests to a transport and brings the replies back to the thread that calls deliver().
 * send() counts a request and starts it, the transport's callback queues the reply under the
 * mutex, and deliver() takes the whole queue and runs the completions. The queue and count sit
 * behind a shared_ptr that each callback also holds, so they last as long as a callback does.
 */
#include "Engine/Http.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace ke
{

struct HttpClient::Shared
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<Completion, HttpResponse>> ready;
    size_t outstanding = 0;
};

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport)
    : transport_(std::move(transport)), shared_(std::make_shared<Shared>())
{
}

HttpClient::~HttpClient()
{
    // Quitting with requests out: the transport ends them; their completions are dropped unrun.
    if (transport_)
        transport_->shutdown();
}

void HttpClient::send(HttpRequest request, Completion completion)
{
    {
        const std::lock_guard lock(shared_->mutex);
        // Counted, and the lock released, before start(): the callback takes this same
        // non-recursive mutex and may run before start() returns.
        ++shared_->outstanding;
    }
    std::string tag = request.tag;
    transport_->start(std::move(request),
                      [shared = shared_, completion = std::move(completion), tag](HttpResponse response) mutable
                      {
                          response.tag = tag;
                          const std::lock_guard lock(shared->mutex);
                          shared->ready.emplace_back(std::move(completion), std::move(response));
                          shared->arrived.notify_all();
                      });
}

void HttpClient::deliver()
{
    {
        // Most frames have no reply, and even an empty deque allocates.
        const std::lock_guard lock(shared_->mutex);
        if (shared_->ready.empty())
            return;
    }
    std::deque<std::pair<Completion, HttpResponse>> batch;
    {
        const std::lock_guard lock(shared_->mutex);
        batch.swap(shared_->ready);
        // Lowered on delivery, not on arrival, so the count includes queued replies.
        // waitForReplies() relies on this: with 3 out and 2 queued, 2 >= 3 is false and it keeps
        // waiting.
        shared_->outstanding -= batch.size();
    }
    // Run without the lock, so a completion may call send().
    for (auto& [completion, response] : batch)
        if (completion)
            completion(response);
}

size_t HttpClient::outstanding() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->outstanding;
}

void HttpClient::waitForReplies(double maxSeconds)
{
    std::unique_lock lock(shared_->mutex);
    shared_->arrived.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                              [&] { return shared_->ready.size() >= shared_->outstanding; });
}

} // namespace ke
