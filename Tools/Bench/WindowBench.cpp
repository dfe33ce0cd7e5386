// A minimised window draws nothing and idles: frames drawn, and the processor time the game spends, in two seconds
// minimised against two seconds shown. Needs a display (an X server such as Xvfb will do).
//   framesMinimised    frames drawn while minimised (none)
//   cpuMinimised       processor seconds spent per second minimised (near 0)

#include "Engine/Layer.h"
#include "Hosts/Desktop/DesktopWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

namespace
{
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void MinimisedWindow(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return state.SkipWithError("no display: run it under Xvfb");
    ke::desktop::DesktopOptions options;
    options.resources = std::filesystem::temp_directory_path();
    options.writable = std::filesystem::temp_directory_path();
    std::string error;
    auto window = ke::desktop::DesktopWindow::open(std::move(options), &error);
    if (!window)
        return state.SkipWithError(error.c_str());
    ke::desktop::DesktopWindow* w = window.get();
    w->stage().runWithScene(ke::Node::make<ke::Scene>());

    using Clock = std::chrono::steady_clock;
    int frames = 0;
    bool minimised = false;
    Clock::time_point phaseStart = Clock::now();
    double cpuStart = processSeconds();
    int framesShown = 0, framesMinimised = 0;
    double cpuShown = 0, cpuMinimised = 0;
    constexpr double kPhaseSeconds = 2;
    const auto phaseOver = [&]
    { return std::chrono::duration<double>(Clock::now() - phaseStart).count() >= kPhaseSeconds; };
    // The shown half counts the window's own frames; the minimised half is told by the window's event, as a window
    // manager sends it, and is checked on a timer of SDL's, which runs whether or not frames are drawn.
    w->onFrame(
        [&]
        {
            ++frames;
            if (!minimised && phaseOver())
            {
                framesShown = frames;
                cpuShown = processSeconds() - cpuStart;
                frames = 0;
                minimised = true;
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = SDL_WINDOWEVENT_MINIMIZED;
                event.window.windowID = 0;
                SDL_PushEvent(&event);
                phaseStart = Clock::now();
                cpuStart = processSeconds();
            }
        });
    const SDL_TimerID timer = SDL_AddTimer(
        100,
        [](Uint32 interval, void* param) -> Uint32
        {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            event.user.data1 = param;
            SDL_PushEvent(&event);
            return interval;
        },
        nullptr);
    // The timer's events wake the minimised loop, which then checks the time.
    std::function<void()> check = [&]
    {
        if (minimised && phaseOver())
        {
            framesMinimised = frames;
            cpuMinimised = processSeconds() - cpuStart;
            w->quit();
        }
    };
    const SDL_EventFilter watch = [](void* data, SDL_Event* event) -> int
    {
        if (event->type == SDL_USEREVENT)
            (*static_cast<std::function<void()>*>(data))();
        return 0;
    };
    SDL_AddEventWatch(watch, &check);
    for ([[maybe_unused]] auto _ : state)
        w->run();
    SDL_DelEventWatch(watch, &check);
    SDL_RemoveTimer(timer);
    state.counters["framesShown"] = framesShown;
    state.counters["framesMinimised"] = framesMinimised;
    state.counters["cpuShown"] = cpuShown / kPhaseSeconds;
    state.counters["cpuMinimised"] = cpuMinimised / kPhaseSeconds;
}
} // namespace

BENCHMARK(MinimisedWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
