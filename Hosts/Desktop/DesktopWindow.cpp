/*
 * Opens an SDL window with an OpenGL ES 2 context, builds the Stage that draws in it, and runs the
 * main loop. run passes events to handle, which offers them to the text entry first and then turns
 * them into touches, wheel steps, back presses or window changes. While inBackground_ is set no
 * frames are drawn. The stage uses the window's clock, text entry and GL context, so it is made
 * after them and destroyed before them.
 */
#include "Hosts/Desktop/DesktopWindow.h"

#include "Engine/Log.h"
#include "Engine/ScrollView.h"

#include <SDL.h>

namespace ke::desktop
{
namespace
{

// The mouse plays a single finger, so its touches share this one id.
constexpr int kMouseTouch = 1;

constexpr const char* kNoDisplay = "no display to open a window on (is DISPLAY set?)";

void say(std::string* error, std::string line)
{
    if (error)
        *error = std::move(line);
}

// A variable that exists but is empty counts as not set.
bool set(const char* variable)
{
    const char* value = SDL_getenv(variable);
    return value && value[0];
}

} // namespace

DesktopWindow::DesktopWindow(Key, SDL_Window* window, void* glContext) : window_(window), glContext_(glContext) {}

// Acquires the video subsystem, the window and the context in that order; a failure releases what
// was already acquired, fills in error if there is one, and returns null.
std::unique_ptr<DesktopWindow> DesktopWindow::open(DesktopOptions options, std::string* error)
{
    // A video driver asked for by name is taken as it is. Otherwise only the display systems that are there are
    // tried: SDL would fall back to drawing into nothing, and a player would see no window at all.
    const bool driverNamed = set("SDL_VIDEODRIVER");
    if (!driverNamed)
    {
        std::string drivers;
        if (set("DISPLAY"))
            drivers = "x11";
        // With both variables set the list is "x11,wayland", and SDL tries the drivers in that
        // order. The hint has an effect only if it is set before the video subsystem starts.
        if (set("WAYLAND_DISPLAY"))
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty())
        {
            say(error, kNoDisplay);
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        say(error, driverNamed ? std::string("cannot open a window: ") + SDL_GetError() : kNoDisplay);
        return nullptr;
    }
    // Without the minor version SDL asks for a context that the drivers do not make.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window)
    {
        say(error, std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        say(error, std::string("no OpenGL ES 2 to draw with: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    if (SDL_GL_SetSwapInterval(1) != 0)
        logInfo("no vsync here: frames are paced by the clock");
    // SDL starts with text input on; the input method shows only while an edit box is open.
    SDL_StopTextInput();

    // The object has to exist before the services are filled in, because the stage receives
    // pointers to its clock_ and textEntry_. Being on the heap, it keeps its address when the
    // unique_ptr is returned.
    auto made = std::make_unique<DesktopWindow>(Key{}, window, context);
    StageServices services;
    services.clock = &made->clock_;
    // The audio gets copies of both paths; the next two lines move them away, so this must come
    // first.
    services.audio = makeMixerAudio(Files(options.resources, options.writable));
    services.resources = std::move(options.resources);
    services.writable = std::move(options.writable);
    services.http = options.http ? std::move(options.http) : makeCurlTransport();
    services.textEntry = &made->textEntry_;
    services.design = options.design;
    made->stage_ = std::make_unique<Stage>(std::move(services));
    // Passes the size to the stage, so it can run only once stage_ is set.
    made->updateFramebufferSize();
    return made;
}

DesktopWindow::~DesktopWindow()
{
    // GL objects freed along with the stage need their context to be current, so the stage goes
    // first, then the context, the window and the video subsystem.
    SDL_GL_MakeCurrent(window_, glContext_);
    stage_.reset();
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::updateFramebufferSize()
{
    // The drawable size is in pixels and can be larger than the window size on a HiDPI screen.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    stage_->setFramebufferSize(width, height);
}

Vec2 DesktopWindow::toDesign(int windowX, int windowY) const
{
    // Mouse positions are in screen units; on a HiDPI screen the framebuffer has more pixels than that.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // In a window 800 units wide with a framebuffer of 1600 pixels sx is 2, so x = 100 becomes
    // pixel 200 before the stage converts it. A window of size zero gives a factor of 1 instead of
    // a division by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(stage_->framebufferWidth()) / windowWidth : 1;
    const float sy = windowHeight > 0 ? static_cast<float>(stage_->framebufferHeight()) / windowHeight : 1;
    return stage_->toDesign(static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy);
}

void DesktopWindow::setFullscreen(bool fullscreen)
{
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    updateFramebufferSize();
}

bool DesktopWindow::isFullscreen() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::enterBackground()
{
    // Minimising may bring both a MINIMIZED and a HIDDEN event; the flag lets the callback run
    // once until enterForeground clears it.
    if (inBackground_)
        return;
    inBackground_ = true;
    // A press still held is cancelled here, before the callback, so that nothing stays pressed
    // while no frames run.
    if (mouseDown_)
    {
        mouseDown_ = false;
        stage_->touches().cancelAll();
    }
    if (background_)
        background_();
}

void DesktopWindow::enterForeground()
{
    if (!inBackground_)
        return;
    inBackground_ = false;
    if (foreground_)
        foreground_();
}

void DesktopWindow::handle(const SDL_Event& event)
{
    // An open entry takes the keys first: Escape then cancels the entry and does not reach
    // backPressed.
    if (textEntry_.handle(event))
        return;
    switch (event.type)
    {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFramebufferSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button may be released while another window has the focus, so the touch ends
            // here as cancelled. With mouseDown_ cleared, later motion and a late release are
            // ignored.
            if (mouseDown_)
            {
                mouseDown_ = false;
                stage_->touchCancelled(kMouseTouch, {});
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // mouseDown_ pairs each begin with one end or cancel; moves are passed on only in between.
        if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_)
        {
            mouseDown_ = true;
            stage_->touchBegan(kMouseTouch, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_)
            stage_->touchMoved(kMouseTouch, toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_)
        {
            mouseDown_ = false;
            stage_->touchEnded(kMouseTouch, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL:
    {
        // Positive away from the player, whichever way the system turns the wheel.
        const float notches = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        ScrollView::wheelAt(toDesign(event.wheel.mouseX, event.wheel.mouseY), notches);
        break;
    }
    case SDL_KEYDOWN:
    {
        const SDL_Keycode key = event.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))
        {
            // A held key repeats its event; without this test the window would keep switching back
            // and forth.
            if (!event.key.repeat)
                setFullscreen(!isFullscreen());
        }
        else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !event.key.repeat)
        {
            stage_->backPressed();
        }
        break;
    }
    default:
        break;
    }
}

// Handles the waiting events, then runs the frame callback, draws the stage and swaps the buffers,
// until SDL_QUIT clears running_.
void DesktopWindow::run()
{
    running_ = true;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    while (running_)
    {
        const Uint64 started = SDL_GetPerformanceCounter();
        SDL_Event event;
        if (inBackground_)
        {
            // Minimised: no frames, only waiting for the window to come back.
            if (SDL_WaitEventTimeout(&event, 250))
                handle(event);
        }
        while (running_ && SDL_PollEvent(&event))
            handle(event);
        // The events just handled may have ended the loop or hidden the window. If they brought it
        // back instead, a frame is drawn in this same pass.
        if (!running_ || inBackground_)
            continue;
        if (frame_)
            frame_();
        stage_->frame();
        SDL_GL_SwapWindow(window_);
        // Where vsync is not honoured, a frame still takes the stage's frame interval.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) / ticksPerSecond;
        // At an interval of 1/60 s, a pass that took 4 ms leaves about 12.7 ms, and SDL_Delay gets
        // 12. When the swap has already waited for vsync, little or nothing is left and the 2 ms
        // threshold skips the delay.
        const double left = stage_->frameInterval() - spent;
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>(left * 1000));
    }
}

} // namespace ke::desktop
