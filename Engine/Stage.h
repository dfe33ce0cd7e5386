#pragma once

#include "Engine/Audio.h"
#include "Engine/Clock.h"
#include "Engine/Files.h"
#include "Engine/Font.h"
#include "Engine/Http.h"
#include "Engine/Input.h"
#include "Engine/Node.h"
#include "Engine/Notifications.h"
#include "Engine/Renderer.h"
#include "Engine/Sprite.h"
#include "Engine/TextInput.h"
#include "Engine/Texture.h"
#include "Engine/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace ke
{

// What the host hands the engine: nothing in the engine asks what kind of host it runs in.
struct StageServices
{
    Clock* clock = nullptr;
    std::filesystem::path resources;
    std::filesystem::path writable;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<HttpTransport> http;
    TextEntryHost* textEntry = nullptr;
    Size design{1280, 720};
};

// The running show: the current scene, the frame loop, input, drawing and the engine's services. There is one
// at a time, reached through stage().
class Stage
{
public:
    explicit Stage(StageServices services);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static Stage* current();

    // Size. The design area is stretched over the whole framebuffer in both directions.
    void setFramebufferSize(int width, int height);
    int framebufferWidth() const { return framebufferWidth_; }
    int framebufferHeight() const { return framebufferHeight_; }
    Size winSize() const { return design_; }
    // Framebuffer pixels per design unit, the larger of the two directions: text is rasterised at this scale.
    float pixelScale() const;
    // Changes whenever what was uploaded to GL must be made again (a lost context, a new framebuffer size).
    uint64_t renderGeneration() const { return renderGeneration_; }

    // Scenes. A replacement takes effect at the start of the next frame.
    void runWithScene(NodePtr scene);
    void replaceScene(NodePtr scene);
    Node* runningScene() const { return running_.get(); }
    bool hasPendingScene() const { return pending_ != nullptr; }

    // The main loop. Pausing stops actions and timers; drawing, touches and Back go on. It does not nest.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }

    // One frame: game time moves by dt (replies, timers, actions), without drawing.
    void step(float dt);
    // Draws the running scene into the current framebuffer.
    void draw();
    // A whole frame by the clock: the time since the last frame (at most a tenth of a second), then drawing.
    void frame();

    // Input, in framebuffer pixels from the top-left corner.
    Vec2 toDesign(float pixelX, float pixelY) const;
    void touchBegan(int id, Vec2 design);
    void touchMoved(int id, Vec2 design);
    void touchEnded(int id, Vec2 design);
    void touchCancelled(int id, Vec2 design);
    void backPressed();

    // The GL context was lost and a new one is current: shaders, textures and glyphs are made again.
    void contextRecreated();

    // A node removed inside its own callback lives to the end of the frame.
    void keepUntilFrameEnd(NodePtr node);
    void registerActive(std::weak_ptr<Node> node);

    Files& files() { return files_; }
    TextureCache& textures() { return textures_; }
    FrameCache& frames() { return frames_; }
    FontCache& fonts() { return fonts_; }
    Renderer& renderer() { return renderer_; }
    TouchDispatcher& touches() { return touches_; }
    BackDispatcher& backKey() { return back_; }
    Notifications& notifications() { return notifications_; }
    UserDefaults& defaults() { return defaults_; }
    HttpClient& http() { return *http_; }
    AudioOutput& audio() { return *audio_; }
    TextEntryHost* textEntry() const { return textEntry_; }
    Clock& clock() { return *clock_; }

    int lastDrawCalls() const { return lastDrawCalls_; }
    uint64_t frameCount() const { return frames_count_; }

private:
    void releaseGraveyard();

    Clock* clock_;
    Size design_;
    Files files_;
    TextureCache textures_;
    FrameCache frames_;
    FontCache fonts_;
    Renderer renderer_;
    TouchDispatcher touches_;
    BackDispatcher back_;
    Notifications notifications_;
    UserDefaults defaults_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<HttpClient> http_;
    TextEntryHost* textEntry_;

    int framebufferWidth_ = 1280;
    int framebufferHeight_ = 720;
    uint64_t renderGeneration_ = 1;
    NodePtr running_;
    NodePtr pending_;
    bool paused_ = false;
    double frameInterval_ = 1.0 / 60;
    double lastFrameTime_ = -1;
    std::vector<std::weak_ptr<Node>> active_;
    std::vector<std::weak_ptr<Node>> tickList_;
    std::vector<NodePtr> graveyard_;
    int lastDrawCalls_ = 0;
    uint64_t frames_count_ = 0;
};

// The stage that exists now.
Stage& stage();

} // namespace ke
