/*
 * Routes touches and the Back key to handlers registered per owner node. A touch is offered to the
 * handlers in priority order when it begins, and its later events go just to those that claimed
 * it, found again by touch id. Handlers may add, remove or cancel while being called, so the loops
 * run over copies of shared entries and check each entry's alive flag before calling it.
 */
#include "Engine/Input.h"

#include <algorithm>

namespace ke
{

void TouchDispatcher::add(Node* owner, TouchHandler handler)
{
    // One entry per owner. Registering again also gives up the touches the owner had claimed.
    remove(owner);
    handler.owner = owner;
    auto entry = std::make_shared<Entry>(Entry{std::move(handler)});
    // Stops at the first entry of equal or higher number. With priorities -128, 0, 0 a new 0 goes
    // in at index 1, ahead of the older zeros.
    const auto before = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const auto& e) { return e->handler.priority >= entry->handler.priority; });
    entries_.insert(before, std::move(entry));
}

void TouchDispatcher::remove(Node* owner)
{
    // The flag reaches the copies that a running began() or deliver() still holds; erasing from
    // the list alone would not.
    for (auto& entry : entries_)
        if (entry->handler.owner == owner)
            entry->alive = false;
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
    for (auto& active : active_)
        std::erase_if(active.claimers, [](const auto& e) { return !e->alive; });
}

bool TouchDispatcher::has(Node* owner) const
{
    return std::any_of(entries_.begin(), entries_.end(), [owner](const auto& e) { return e->handler.owner == owner; });
}

void TouchDispatcher::began(Touch touch)
{
    touch.startLocation = touch.location;
    touch.previous = touch.location;
    std::erase_if(active_, [&](const Active& a) { return a.touch.id == touch.id; });
    // Listed before any handler runs, so that a cancelAll() from inside one finds this touch.
    active_.push_back({touch, {}});
    const auto snapshot = entries_;
    std::vector<std::shared_ptr<Entry>> claimers;
    for (const auto& entry : snapshot)
    {
        if (!entry->alive || !entry->handler.began)
            continue;
        if (entry->handler.began(touch))
        {
            claimers.push_back(entry);
            if (entry->handler.swallows)
                break;
        }
    }
    // A began handler may have cancelled every touch, this one with them.
    const auto own =
        std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.touch.id == touch.id; });
    // A claimer removed by a later handler may still be in this list; deliver() skips it by its
    // flag.
    if (own != active_.end())
        own->claimers = std::move(claimers);
}

template <typename Call> void TouchDispatcher::deliver(const Touch& incoming, bool finish, Call call)
{
    auto found =
        std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.touch.id == incoming.id; });
    if (found == active_.end())
        return;
    // The caller supplies just the id and location. Began at x 10, moved to 15, then to 18: the
    // last event carries start 10 and previous 15.
    Touch touch = incoming;
    touch.startLocation = found->touch.startLocation;
    touch.previous = found->touch.location;
    found->touch = touch;
    const auto claimers = found->claimers;
    // Erased before the calls, so a handler that cancels all touches does not get this one a
    // second time.
    if (finish)
        active_.erase(found);
    for (const auto& entry : claimers)
        if (entry->alive)
            call(entry->handler, touch);
}

void TouchDispatcher::moved(Touch touch)
{
    deliver(touch, false,
            [](const TouchHandler& h, const Touch& t)
            {
                if (h.moved)
                    h.moved(t);
            });
}

void TouchDispatcher::ended(Touch touch)
{
    deliver(touch, true,
            [](const TouchHandler& h, const Touch& t)
            {
                if (h.ended)
                    h.ended(t);
            });
}

void TouchDispatcher::cancelled(Touch touch)
{
    deliver(touch, true,
            [](const TouchHandler& h, const Touch& t)
            {
                if (h.cancelled)
                    h.cancelled(t);
            });
}

void TouchDispatcher::cancelAll()
{
    // Copied because cancelled() erases from active_. A touch that a handler ends meanwhile is no
    // longer found and is passed over.
    std::vector<Touch> touches;
    for (const auto& active : active_)
        touches.push_back(active.touch);
    for (const Touch& touch : touches)
        cancelled(touch);
}

void BackDispatcher::add(Node* owner, std::function<void()> handler)
{
    // This also clears an exclusive handler of the same owner, so an owner that wants both calls
    // setExclusive() after add().
    remove(owner);
    entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(handler)}));
}

void BackDispatcher::remove(Node* owner)
{
    for (auto& entry : entries_)
        if (entry->owner == owner)
            entry->alive = false;
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
    clearExclusive(owner);
}

void BackDispatcher::setExclusive(Node* owner, std::function<void()> handler)
{
    exclusive_ = std::make_shared<Entry>(Entry{owner, std::move(handler)});
}

void BackDispatcher::clearExclusive(Node* owner)
{
    // Only the owner that set it can clear it; a late call from a replaced owner changes nothing.
    if (exclusive_ && exclusive_->owner == owner)
        exclusive_.reset();
}

void BackDispatcher::press()
{
    if (exclusive_)
    {
        // The handler usually clears itself.
        const auto exclusive = exclusive_;
        if (exclusive->handler)
            exclusive->handler();
        // The key is used up even when the exclusive handler is empty.
        return;
    }
    const auto snapshot = entries_;
    for (const auto& entry : snapshot)
        if (entry->alive && entry->handler)
            entry->handler();
}

} // namespace ke
