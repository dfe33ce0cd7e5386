/*
 * Runs the frame loop and owns the services that nodes reach through stage(). frame() measures the
 * time, step() moves the game on and draw() renders. Within a step a pending scene comes in first,
 * then HTTP replies are delivered, then active nodes tick, and nodes kept for the frame are
 * released last. Input goes straight to the dispatchers, in design units.
 */
#include "Engine/Stage.h"

#include "Engine/Log.h"

#include <GLES2/gl2.h>

namespace ke
{
namespace
{
Stage* currentStage = nullptr;
}

Stage* Stage::current()
{
    return currentStage;
}

Stage& stage()
{
    KE_ASSERT(currentStage != nullptr);
    return *currentStage;
}

// Members are built in the order the class declares them, not the order of this list: files_ must
// stay declared before the caches that take it, and textures_ before frames_ and fonts_.
Stage::Stage(StageServices services)
    : clock_(services.clock), design_(services.design), files_(services.resources, services.writable),
      textures_(files_), frames_(files_, textures_), fonts_(files_, textures_), defaults_(files_),
      audio_(services.audio ? std::move(services.audio) : makeSilentAudio()),
      http_(std::make_unique<HttpClient>(services.http ? std::move(services.http) : makeCurlTransport())),
      textEntry_(services.textEntry)
{
    currentStage = this;
}

// The stage has not entered the pending scene yet, so it is dropped without onExit.
Stage::~Stage()
{
    // Scenes leave before the services they use go away.
    pending_.reset();
    if (running_)
    {
        running_->onExit();
        running_.reset();
    }
    graveyard_.clear();
    http_.reset();
    if (audio_)
        audio_->shutdown();
    // A stage made later may have taken the pointer over, and then it stays.
    if (currentStage == this)
        currentStage = nullptr;
}

void Stage::setFramebufferSize(int width, int height)
{
    // Refusing empty sizes keeps toDesign from dividing by zero.
    if (width <= 0 || height <= 0 || (width == framebufferWidth_ && height == framebufferHeight_))
        return;
    framebufferWidth_ = width;
    framebufferHeight_ = height;
    ++renderGeneration_;
}

float Stage::pixelScale() const
{
    // A 1920 by 1440 framebuffer over a 1280 by 720 design gives 1.5 and 2, so the result is 2.
    return std::max(static_cast<float>(framebufferWidth_) / design_.width,
                    static_cast<float>(framebufferHeight_) / design_.height);
}

void Stage::runWithScene(NodePtr scene)
{
    if (running_)
        return replaceScene(std::move(scene));
    running_ = std::move(scene);
    if (running_)
        running_->onEnter();
}

void Stage::replaceScene(NodePtr scene)
{
    // A second call before the next step wins over the first, and null cancels the change.
    pending_ = std::move(scene);
}

void Stage::registerActive(std::weak_ptr<Node> node)
{
    active_.push_back(std::move(node));
}

void Stage::keepUntilFrameEnd(NodePtr node)
{
    graveyard_.push_back(std::move(node));
}

void Stage::releaseGraveyard()
{
    // Releasing a node may release others, which land here again.
    while (!graveyard_.empty())
    {
        // The nodes die with this local at the end of each pass, while graveyard_ is empty and
        // free to take new ones.
        auto released = std::move(graveyard_);
        graveyard_.clear();
    }
}

void Stage::step(float dt)
{
    ++frames_count_;
    if (pending_)
    {
        // Both pointers are settled before the callbacks run, so a replaceScene called from onExit
        // or onEnter waits for the next step.
        NodePtr old = std::move(running_);
        running_ = std::move(pending_);
        if (old)
        {
            old->onExit();
            keepUntilFrameEnd(std::move(old));
        }
        running_->onEnter();
    }
    http_->deliver();
    if (!paused_)
    {
        // A tick may register nodes and so grow active_; looping over a copy keeps the iteration
        // valid, and newcomers first tick in the next step.
        tickList_.assign(active_.begin(), active_.end());
        for (const auto& weak : tickList_)
            if (auto node = weak.lock(); node && node->isRunning())
                node->tick(dt);
        tickList_.clear();
        std::erase_if(active_, [](const auto& weak) { return weak.expired(); });
    }
    releaseGraveyard();
}

void Stage::draw()
{
    renderer_.begin(framebufferWidth_, framebufferHeight_, design_);
    if (running_)
        running_->visit(renderer_, Transform{});
    renderer_.end();
    lastDrawCalls_ = renderer_.drawCalls();
}

void Stage::frame()
{
    const double now = clock_->monotonic();
    // A negative last time marks the first frame, which has nothing to measure from. After a
    // three-second stall the game moves by only 0.1.
    const double dt = lastFrameTime_ < 0 ? frameInterval_ : std::min(0.1, now - lastFrameTime_);
    lastFrameTime_ = now;
    step(static_cast<float>(dt));
    draw();
}

Vec2 Stage::toDesign(float pixelX, float pixelY) const
{
    // Pixel rows run down and design y runs up: in a 1920 by 1080 framebuffer with a 1280 by 720
    // design, pixel (960, 0) becomes (640, 720).
    return {pixelX * design_.width / static_cast<float>(framebufferWidth_),
            design_.height - pixelY * design_.height / static_cast<float>(framebufferHeight_)};
}

void Stage::touchBegan(int id, Vec2 design)
{
    touches_.began({id, design, design, design});
}
void Stage::touchMoved(int id, Vec2 design)
{
    touches_.moved({id, design, design, design});
}
void Stage::touchEnded(int id, Vec2 design)
{
    touches_.ended({id, design, design, design});
}
void Stage::touchCancelled(int id, Vec2 design)
{
    touches_.cancelled({id, design, design, design});
}
void Stage::backPressed()
{
    back_.press();
}

void Stage::contextRecreated()
{
    renderer_.forgetResources();
    renderer_.createResources();
    textures_.reloadAll();
    ++renderGeneration_;
}

} // namespace ke
