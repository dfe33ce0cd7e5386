/*
 * Keeps listeners in the order they signed up and calls those whose name matches a post.
 */
#include "Engine/Notifications.h"

namespace ke
{

void Notifications::listen(const void* owner, std::string name, std::function<void(Node*)> callback)
{
    entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(name), std::move(callback)}));
}

void Notifications::stopListening(const void* owner)
{
    for (auto& entry : entries_)
        if (entry->owner == owner)
            entry->alive = false;
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
}

void Notifications::post(const std::string& name, Node* object)
{
    // The copy lets a callback listen or stop listening: a new listener misses this post, and a
    // stopped one is skipped by its flag.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot)
        if (entry->alive && entry->name == name && entry->callback)
            entry->callback(object);
}

} // namespace ke
