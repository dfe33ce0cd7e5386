#pragma once

#include "Engine/Stage.h"
#include "Hosts/Headless/OffscreenContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ke::headless
{

// The text entry of a host without a keyboard: it records when the engine opens and closes it, and a test or
// the driver types into it.
class ScriptedTextEntry final : public TextEntryHost
{
public:
    void openEntry(TextEntryListener& listener) override;
    void closeEntry() override;

    bool isOpen() const { return listener_ != nullptr; }
    // "open" and "close", in the order they came.
    const std::vector<std::string>& events() const { return events_; }

    // Commits the text and confirms the entry, as a player who types and presses Done. False when none is open.
    bool type(const std::string& text);
    bool compose(const std::string& composition);
    bool deleteBackward();
    // The player dismissed the keyboard.
    bool cancel();

private:
    TextEntryListener* listener_ = nullptr;
    std::vector<std::string> events_;
};

struct HarnessOptions
{
    std::filesystem::path resources;
    std::filesystem::path writable;
    int width = 1280;
    int height = 720;
    Size design{1280, 720};
    // The libcurl transport when empty.
    std::unique_ptr<HttpTransport> http;
    // How long a frame may wait for the replies that are out; the requests' own time-outs end them sooner.
    double replyWaitSeconds = 30;
};

// The real engine off screen on a stepped clock: silent audio, real HTTP, a scripted text entry. Coordinates are
// the design's, origin bottom left.
class Harness
{
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    // Null, with the reason in `error`, when no off-screen GL context can be made.
    static std::unique_ptr<Harness> create(HarnessOptions options, std::string* error = nullptr);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Stage& stage() { return *stage_; }
    SteppedClock& clock() { return clock_; }
    ScriptedTextEntry& textEntry() { return textEntry_; }
    OffscreenContext& context() { return *context_; }

    // Steps whole frames of 1/60 s without drawing, at least one for any time above zero. Before each frame it
    // waits for the replies that are out, so that play never races the server.
    void step(double seconds);
    void stepFrame();

    void draw();
    // What the last draw left in the framebuffer: RGBA, top row first.
    std::vector<uint8_t> pixels() const { return context_->readPixels(); }
    Color4 pixel(float x, float y) const;
    // Draws a frame and writes it as a PNG.
    bool shot(const std::filesystem::path& path);

    void tap(float x, float y);
    // A drag moves in even steps, one frame apart, as a finger does.
    void drag(float x1, float y1, float x2, float y2, int moves = 8);
    // The Back key; while the text entry is open it dismisses the keyboard instead, as on a phone.
    void back();

    // The GL context is lost and a new one made; the engine uploads everything again.
    bool loseContext(std::string* error = nullptr);

private:
    struct Key
    {
    };

public:
    Harness(Key, std::unique_ptr<OffscreenContext> context);

private:
    std::unique_ptr<OffscreenContext> context_;
    SteppedClock clock_;
    ScriptedTextEntry textEntry_;
    double replyWaitSeconds_ = 30;
    int nextTouch_ = 1;
    // Last, so that it goes first: it still uses the context, the clock and the text entry.
    std::unique_ptr<Stage> stage_;
};

} // namespace ke::headless
