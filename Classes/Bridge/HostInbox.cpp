/*
 * Collects tasks under one mutex and hands them over in batches.
 */
#include "Classes/Bridge/HostInbox.h"

#include <mutex>
#include <vector>

namespace kelvadore
{
namespace
{
std::mutex inboxMutex;
std::vector<std::function<void()>>& waiting()
{
    static std::vector<std::function<void()>> tasks;
    return tasks;
}
} // namespace

void HostInbox::post(std::function<void()> task)
{
    const std::lock_guard lock(inboxMutex);
    waiting().push_back(std::move(task));
}

void HostInbox::drain()
{
    std::vector<std::function<void()>> tasks;
    {
        const std::lock_guard lock(inboxMutex);
        // Swapped out under the lock but run after its release: a task may call post() without
        // deadlock, and its task waits for the next drain.
        tasks.swap(waiting());
    }
    for (auto& task : tasks)
        task();
}

} // namespace kelvadore
