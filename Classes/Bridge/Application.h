#pragma once

#include <memory>
#include <string_view>

namespace kelvadore
{

// The game as a host starts and drives it. The engine's stage exists and is current before the launch, its
// framebuffer size set and its services handed in; the host runs the stage's frames, touches and Back itself.
class Application
{
public:
    virtual ~Application() = default;
    // The host paused or sent the app to the background; the notification names which.
    virtual void didEnterBackground(std::string_view notification) = 0;
    // The host resumed the app or brought it back to the foreground.
    virtual void willEnterForeground(std::string_view notification) = 0;
};

// Creates the application object and runs its launch, up to the first scene. Called once, on the GL thread.
// The game's application defines it; a host library that is built without the game links a stand-in.
std::unique_ptr<Application> launchApplication();

inline constexpr std::string_view kDidEnterBackground = "applicationDidEnterBackground";
inline constexpr std::string_view kWillEnterForeground = "applicationWillEnterForeground";

} // namespace kelvadore
