#pragma once

#include "Engine/Stage.h"
#include "Hosts/Desktop/DesktopTextEntry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace ke::desktop
{

struct DesktopOptions
{
    std::string title = "Kelvadorestrike";
    std::filesystem::path resources;
    std::filesystem::path writable;
    Size design{1280, 720};
    int width = 1280; // the window, in screen units
    int height = 720;
    bool fullscreen = false;
    // The libcurl transport when empty.
    std::unique_ptr<HttpTransport> http;
};

// The game's window on a desktop: OpenGL ES 2 through SDL, the mouse as a finger, Escape as Back, the keyboard
// and its input method for text entry, Alt+Enter for full screen, minimising as going to the background.
//
//     std::string error;
//     auto window = DesktopWindow::open(std::move(options), &error);
//     if (!window) { fmt::print(stderr, "kelvadore: {}\n", error); return 1; }
//     auto app = makeApp(window->stage());
//     window->onBackground([&] { app->background(); });
//     window->onForeground([&] { app->foreground(); });
//     window->run();
class DesktopWindow
{
public:
    // Null, with one line saying why in `error`, when there is no display or no GL ES 2 to draw with. A missing
    // sound device only makes the game silent.
    static std::unique_ptr<DesktopWindow> open(DesktopOptions options, std::string* error = nullptr);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    Stage& stage() { return *stage_; }
    void onBackground(std::function<void()> callback) { background_ = std::move(callback); }
    void onForeground(std::function<void()> callback) { foreground_ = std::move(callback); }
    // Runs once a frame, before the stage steps: the host's callbacks reach the game here.
    void onFrame(std::function<void()> callback) { frame_ = std::move(callback); }

    // Frames until the window is closed or quit() is called: events, then stage().frame(), then the swap.
    void run();
    void quit() { running_ = false; }
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;

private:
    struct Key
    {
    };

public:
    DesktopWindow(Key, SDL_Window* window, void* glContext);

private:
    void handle(const union SDL_Event& event);
    void updateFramebufferSize();
    Vec2 toDesign(int windowX, int windowY) const;
    void enterBackground();
    void enterForeground();

    SDL_Window* window_;
    void* glContext_;
    SystemClock clock_;
    DesktopTextEntry textEntry_;
    std::function<void()> background_;
    std::function<void()> foreground_;
    std::function<void()> frame_;
    bool running_ = false;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    // Last, so that it goes first: it still uses the context, the clock and the text entry.
    std::unique_ptr<Stage> stage_;
};

} // namespace ke::desktop
