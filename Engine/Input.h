#pragma once

#include "Engine/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace ke
{

class Node;

struct Touch
{
    int id = 0;
    Vec2 location;      // design coordinates, origin bottom left
    Vec2 startLocation; // where it began
    Vec2 previous;
};

// Someone who wants touches. Handlers are asked from the lowest priority number up; of equal priority the one
// registered last is asked first. A swallowing handler that claims a touch keeps it from everyone after it.
struct TouchHandler
{
    Node* owner = nullptr;
    int priority = 0;
    bool swallows = false;
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
};

class TouchDispatcher
{
public:
    void add(Node* owner, TouchHandler handler);
    void remove(Node* owner);
    bool has(Node* owner) const;

    void began(Touch touch);
    void moved(Touch touch);
    void ended(Touch touch);
    void cancelled(Touch touch);
    // Every touch in progress ends as cancelled, e.g. when the app goes to the background.
    void cancelAll();

private:
    struct Entry
    {
        TouchHandler handler;
        bool alive = true;
    };
    struct Active
    {
        Touch touch;
        std::vector<std::shared_ptr<Entry>> claimers;
    };
    template <typename Call> void deliver(const Touch& incoming, bool finish, Call call);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Active> active_;
};

// The Back key goes to every handler, oldest first. One added during a press does not get it; one removed during
// it is not called. While an exclusive handler is set, it alone gets the key: an open text entry takes Back to
// close itself, and nothing behind it may react.
class BackDispatcher
{
public:
    void add(Node* owner, std::function<void()> handler);
    void remove(Node* owner);
    void setExclusive(Node* owner, std::function<void()> handler);
    void clearExclusive(Node* owner);
    bool hasExclusive() const { return exclusive_ != nullptr; }
    void press();
    size_t size() const { return entries_.size(); }

private:
    struct Entry
    {
        Node* owner;
        std::function<void()> handler;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<Entry> exclusive_;
};

} // namespace ke
