#pragma once

#include <functional>

namespace kelvadore
{

// The host calls back on whatever thread it likes, but what its callbacks change belongs to the GL thread. A
// callback posts a task here, with copies of its texts, and the GL thread runs the tasks once a frame.
class HostInbox
{
public:
    // Any thread.
    static void post(std::function<void()> task);
    // The GL thread, once a frame: runs the tasks posted before the call, in the order they came. Tasks that
    // they post wait for the next frame.
    static void drain();
};

} // namespace kelvadore
