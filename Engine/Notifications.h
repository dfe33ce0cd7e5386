#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ke
{

class Node;

// Named events posted to whoever listens, such as the app coming back to the foreground.
class Notifications
{
public:
    void listen(const void* owner, std::string name, std::function<void(Node* object)> callback);
    void stopListening(const void* owner);
    void post(const std::string& name, Node* object = nullptr);

private:
    struct Entry
    {
        const void* owner;
        std::string name;
        std::function<void(Node*)> callback;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

inline constexpr const char* kComeToForeground = "event_come_to_foreground";

} // namespace ke
