/*
 * Drives the real stage frame by frame on a clock that moves only when told to, so a run does not
 * depend on how fast the machine is. create() makes the GL context first and then the stage, which
 * is given pointers to the harness's own clock and text entry. Steps advance the clock and the
 * game, while drawing and reading pixels are separate calls that work on the current GL context.
 * Touches go straight to the stage, and typed text goes to whichever listener the engine last
 * opened.
 */
#include "Hosts/Headless/Harness.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>

namespace ke::headless
{

void ScriptedTextEntry::openEntry(TextEntryListener& listener)
{
    listener_ = &listener;
    events_.emplace_back("open");
}

void ScriptedTextEntry::closeEntry()
{
    listener_ = nullptr;
    events_.emplace_back("close");
}

bool ScriptedTextEntry::type(const std::string& text)
{
    if (!listener_)
        return false;
    listener_->entryInserted(text);
    // The edit box may close the entry as it takes the text.
    if (listener_)
        listener_->entryConfirmed();
    return true;
}

bool ScriptedTextEntry::compose(const std::string& composition)
{
    if (!listener_)
        return false;
    listener_->entryComposing(composition);
    return true;
}

bool ScriptedTextEntry::deleteBackward()
{
    if (!listener_)
        return false;
    listener_->entryDeletedBackward();
    return true;
}

bool ScriptedTextEntry::cancel()
{
    if (!listener_)
        return false;
    listener_->entryCancelled();
    return true;
}

Harness::Harness(Key, std::unique_ptr<OffscreenContext> context) : context_(std::move(context)) {}

std::unique_ptr<Harness> Harness::create(HarnessOptions options, std::string* error)
{
    auto context = OffscreenContext::create(options.width, options.height, error);
    if (!context)
        return nullptr;
    // Made on the heap before the services are filled in, because they keep the addresses of its
    // clock and text entry. The context is already current here, ready for the stage.
    auto harness = std::make_unique<Harness>(Key{}, std::move(context));
    harness->replyWaitSeconds_ = options.replyWaitSeconds;

    StageServices services;
    services.clock = &harness->clock_;
    services.resources = std::move(options.resources);
    services.writable = std::move(options.writable);
    services.audio = makeSilentAudio();
    services.http = options.http ? std::move(options.http) : makeCurlTransport();
    services.textEntry = &harness->textEntry_;
    services.design = options.design;
    harness->stage_ = std::make_unique<Stage>(std::move(services));
    harness->stage_->setFramebufferSize(options.width, options.height);
    return harness;
}

Harness::~Harness()
{
    // With several harnesses another one's context may be current, and GL calls made as the stage
    // goes would land there. The stage is reset by hand so that this happens right after the
    // switch.
    context_->makeCurrent();
    stage_.reset();
}

void Harness::stepFrame()
{
    HttpClient& http = stage_->http();
    // This wait takes real time, but the game's clock stands still during it: the frame advances
    // by 1/60 s however long the replies took.
    if (http.outstanding() > 0)
        http.waitForReplies(replyWaitSeconds_);
    clock_.advance(kFrameSeconds);
    stage_->step(static_cast<float>(kFrameSeconds));
}

void Harness::step(double seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0))
        return;
    // Rounds to the nearest frame: 0.1 s gives 6 frames, while 0.001 s rounds to 0 and is raised
    // to 1.
    const long frames = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 0; i < frames; ++i)
        stepFrame();
}

void Harness::draw()
{
    stage_->draw();
    glFinish();
}

Color4 Harness::pixel(float x, float y) const
{
    const Size design = stage_->winSize();
    const int width = context_->width(), height = context_->height();
    // Scales from design units to framebuffer pixels. With a design 1280 wide on a framebuffer of
    // 640, x = 101 gives 50.5 and so column 50; x = 1280 gives 640, which is clamped to the last
    // column, 639.
    const int px = std::clamp(static_cast<int>(std::floor(x * static_cast<float>(width) / design.width)), 0, width - 1);
    const int py =
        std::clamp(static_cast<int>(std::floor(y * static_cast<float>(height) / design.height)), 0, height - 1);
    uint8_t rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Both GL and the design count rows from the bottom.
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool Harness::shot(const std::filesystem::path& path)
{
    draw();
    // What blending leaves in the framebuffer's alpha is never seen on a screen, but a viewer of the file would
    // show the picture washed out over its own background.
    std::vector<uint8_t> rgba = pixels();
    for (size_t alpha = 3; alpha < rgba.size(); alpha += 4)
        rgba[alpha] = 255;
    return writePng(path.string(), context_->width(), context_->height(), rgba);
}

void Harness::tap(float x, float y)
{
    // Each gesture takes a fresh id, so the stage never sees one reused. No frame passes between
    // the two calls.
    const int id = nextTouch_++;
    stage_->touchBegan(id, {x, y});
    stage_->touchEnded(id, {x, y});
}

void Harness::drag(float x1, float y1, float x2, float y2, int moves)
{
    const int id = nextTouch_++;
    // At least one move, which also keeps the division below from being by zero.
    moves = std::max(1, moves);
    stage_->touchBegan(id, {x1, y1});
    for (int i = 1; i <= moves; ++i)
    {
        stepFrame();
        // From x1 = 0 to x2 = 80 in 8 moves, the finger is at 10, 20 and so on up to 80. The last
        // move has t = 1, so the touch ends where it already is, with no further frame.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        stage_->touchMoved(id, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
    }
    stage_->touchEnded(id, {x2, y2});
}

void Harness::back()
{
    // cancel() returns false when no entry is open, and only then does the stage get the key.
    if (!textEntry_.cancel())
        stage_->backPressed();
}

bool Harness::loseContext(std::string* error)
{
    // The stage may upload again only once the new context is current; after a failure it is not
    // told anything.
    if (!context_->recreate(error))
        return false;
    stage_->contextRecreated();
    return true;
}

} // namespace ke::headless
