/*
 * Opens the desktop host's window and feeds it synthetic SDL events, then checks what reaches the
 * game. The helper functions push events into SDL's queue, the last of them a quit, and run() then
 * works through the queue and returns. Recorder and Typist append one line per callback to the
 * shared vector seen, so the order of its lines is what gets compared and it has to be cleared
 * before a new batch. A separate test takes the display variables away and expects no window and
 * one exact message.
 */
#include "Engine/Layer.h"
#include "Engine/ScrollView.h"
#include "Hosts/Desktop/DesktopWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

namespace fs = std::filesystem;

// Sets environment variables for one test and puts them back after it.
class Environment
{
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // The old value is copied into a string at once, because the pointer from getenv may stop
        // being valid when setenv changes the variable. An unset variable is kept as nullopt,
        // which is not the same as one set to an empty text.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Environment()
    {
        // Restoring runs backwards so that a name set twice ends at its first value. If A was "x"
        // and was set to "1" and then "2", the saved values are "x" and "1", and "x" is written
        // last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The GL driver that SDL loads for a window keeps a little of what it allocates while it starts, and SDL
// unloads it at the end, so the leak checker would blame the game for it.
struct DriverStartIgnoredByLeakChecks
{
#if defined(__SANITIZE_ADDRESS__)
    // Allocations this thread makes between construction and destruction are left out of the leak
    // report, so the object should live just as long as the opening of the window.
    DriverStartIgnoredByLeakChecks()
    {
        __lsan_disable();
    }
    ~DriverStartIgnoredByLeakChecks()
    {
        __lsan_enable();
    }
#endif
};

ke::desktop::DesktopOptions options()
{
    ke::desktop::DesktopOptions options;
    options.resources = fs::temp_directory_path();
    options.writable = fs::temp_directory_path();
    return options;
}

TEST(DesktopWindow, NoDisplayIsOneClearLine)
{
    Environment environment;
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    // A video driver named here could open a window without any display, so it is cleared along
    // with the two display variables.
    environment.set("SDL_VIDEODRIVER", nullptr);
    std::string error;
    EXPECT_EQ(ke::desktop::DesktopWindow::open(options(), &error), nullptr);
    EXPECT_EQ(error, "no display to open a window on (is DISPLAY set?)");
}

// What reaches the game, in order.
std::vector<std::string> seen;

class Recorder : public ke::Layer
{
public:
    Recorder()
    {
        setTouchEnabled(true);
        setBackEnabled(true);
    }
    // Rounds to the nearest whole number, so a location that comes out of the conversion to design
    // units as 699.99 still reads 700.
    static std::string at(const char* what, const ke::Touch& touch)
    {
        return std::string(what) + " " + std::to_string(std::lround(touch.location.x)) + "," +
               std::to_string(std::lround(touch.location.y));
    }
    bool onTouchBegan(const ke::Touch& touch) override
    {
        seen.push_back(at("began", touch));
        return true;
    }
    void onTouchMoved(const ke::Touch& touch) override { seen.push_back(at("moved", touch)); }
    void onTouchEnded(const ke::Touch& touch) override { seen.push_back(at("ended", touch)); }
    void onBack() override { seen.emplace_back("back"); }
};

class Typist : public ke::TextEntryListener
{
public:
    void entryComposing(const std::string& text) override { seen.push_back("composing " + text); }
    void entryInserted(const std::string& text) override { seen.push_back("inserted " + text); }
    void entryDeletedBackward() override { seen.emplace_back("deleted"); }
    void entryConfirmed() override
    {
        seen.emplace_back("confirmed");
        // The listener closes the entry itself. The test relies on that: the Escape after a
        // confirmation has to arrive as Back.
        ke::stage().textEntry()->closeEntry();
    }
    void entryCancelled() override
    {
        seen.emplace_back("cancelled");
        ke::stage().textEntry()->closeEntry();
    }
};

void push(SDL_Event event)
{
    // SDL copies the event into its queue, so a local is enough. It returns 1 when the event was
    // queued, 0 when a filter dropped it and a negative number on an error. A failure here leaves
    // this helper only, and the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    push(event);
}

void text(Uint32 type, const char* utf8)
{
    SDL_Event event{};
    event.type = type;
    // The event starts zeroed and at most one byte less than the array is copied, so the text
    // stays terminated. Longer texts are cut by bytes, which could split a Korean syllable of
    // three bytes.
    std::strncpy(type == SDL_TEXTINPUT ? event.text.text : event.edit.text, utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    push(event);
}

void mouse(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.x = x;
        event.motion.y = y;
        // The held button is part of a motion event, which is how a drag differs from plain
        // pointer movement.
        event.motion.state = SDL_BUTTON_LMASK;
    }
    else
    {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    push(event);
}

void wheel(int x, int y, float notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // The whole-number field loses fractions while preciseY keeps them: 0.5 notches gives 0 here
    // and 0.5 there. Negative values turn the wheel toward the user.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    push(event);
}

void window(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

void quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    push(event);
}

// SDL's off-screen video driver gives a real window and GL context without a display; the events are the ones
// a player's mouse, keyboard and input method would send.
TEST(DesktopWindow, TurnsMouseKeysAndInputMethodIntoTheGamesInput)
{
    Environment environment;
    environment.set("SDL_VIDEODRIVER", "offscreen");
    // SDL has no audio driver of this name, so sound cannot start, and the window is still
    // expected to open.
    environment.set("SDL_AUDIODRIVER", "no-such-device");
    std::string error;
    // The lambda ends the guard's life as soon as the window is open, so leaks from the rest of
    // the test are still reported.
    auto desktop = [&]
    {
        [[maybe_unused]] const DriverStartIgnoredByLeakChecks ignored;
        return ke::desktop::DesktopWindow::open(options(), &error);
    }();
    ASSERT_NE(desktop, nullptr) << error;
    auto scene = ke::Node::make<ke::Scene>();
    scene->addChild(ke::Node::make<Recorder>());
    auto list = ke::ScrollView::create({400, 400});
    list->setContainerSize({400, 2000});
    scene->addChild(list);
    desktop->stage().runWithScene(scene);
    // The list starts at its minimum offset, so the one notch that counts shows as exactly one
    // wheel step added to it.
    const float top = list->minOffset().y;
    list->setContentOffset({0, top});
    desktop->onBackground([] { seen.emplace_back("background"); });
    desktop->onForeground([] { seen.emplace_back("foreground"); });
    seen.clear();

    Typist typist;
    desktop->stage().textEntry()->openEntry(typist);
    // The paste further down must turn this line break into a space: the entry is expected to get
    // "two lines".
    SDL_SetClipboardText("two\nlines");
    // The window counts y downward and the game upward over a height of 720, so 300 arrives as
    // 420, while 360 stays 360.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouse(SDL_MOUSEMOTION, 700, 300);
    mouse(SDL_MOUSEBUTTONUP, 700, 300);
    // A height of 520 from the top is 200 from the bottom, which lies inside the 400 by 400 list.
    // At x 900 the second turn misses it and must add nothing.
    wheel(200, 520, -1); // over the list: toward the player, down the list
    wheel(900, 520, -1); // beside it
    text(SDL_TEXTEDITING, "ㅎ");
    // Committed text first empties the composition, hence the bare "composing " before "inserted"
    // in the expected list.
    text(SDL_TEXTINPUT, "한");
    key(SDLK_BACKSPACE);
    key(SDLK_v, KMOD_LCTRL);
    key(SDLK_RETURN, KMOD_LALT); // full screen, not a confirmation
    text(SDL_TEXTEDITING, "ㄱ");
    key(SDLK_RETURN); // the syllable is still being composed: confirmed once it is committed
    text(SDL_TEXTINPUT, "국");
    key(SDLK_ESCAPE); // the entry is closed now: Back
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    // The queue is worked through in order, so the quit has to be pushed last for run() to return
    // after the other events.
    quit();
    desktop->run();
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + ke::ScrollView::kWheelStep);
    EXPECT_TRUE(desktop->isFullscreen());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 640,360", "moved 700,420", "ended 700,420", "composing ㅎ", "composing ",
                                        "inserted 한", "deleted", "inserted two lines", "composing ㄱ", "composing ",
                                        "inserted 국", "confirmed", "back", "background", "foreground"}));

    // While an entry is open, Escape cancels it and is no Back.
    seen.clear();
    desktop->stage().textEntry()->openEntry(typist);
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE);
    quit();
    desktop->run();
    // The first Escape goes to the listener, which closes the entry, so the second finds none open
    // and becomes Back.
    EXPECT_EQ(seen, (std::vector<std::string>{"cancelled", "back"}));
}

} // namespace
