/*
 * Runs the engine without a window and checks it through pixels read back, input recorded by a
 * layer and frames counted. The fixture gives each of its tests a new harness, a temporary folder
 * and a scene already running on the stage. The drawing tests add coloured boxes to that scene,
 * draw, and sample points on both sides of an edge, so a draw has to come before the pixels are
 * read. The last test builds a harness of its own around a transport that answers from other
 * threads.
 */
#include "Engine/Layer.h"
#include "Engine/Sprite.h"
#include "Hosts/Headless/Harness.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using ke::Color4;

constexpr Color4 kBlack{0, 0, 0, 255};
constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kGreen{0, 255, 0, 255};
constexpr Color4 kBlue{0, 0, 255, 255};

// The position is the box's lower-left corner in its parent's space: a box at -50 inside a parent
// at 400 starts at 350 on the screen.
std::shared_ptr<ke::ColorLayer> box(Color4 color, float x, float y, float w, float h)
{
    auto layer = ke::ColorLayer::create(color, {w, h});
    layer->setPosition(x, y);
    return layer;
}

// Limits its children's drawing to its own box, as a scrolling table does.
class ClipNode : public ke::Node
{
public:
    void visit(ke::Renderer& renderer, const ke::Transform& parentWorld) override
    {
        // The clip has to surround the visit of the children, and each push needs its pop, or what
        // is drawn after this node would be cut to its box as well.
        renderer.pushClip(worldBox());
        Node::visit(renderer, parentWorld);
        renderer.popClip();
    }
};

class HeadlessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side from removing each other's
        // folder.
        folder = fs::temp_directory_path() / ("kelvadore-headless-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Images");
        ke::headless::HarnessOptions options;
        options.resources = folder;
        options.writable = folder;
        std::string error;
        harness = ke::headless::Harness::create(std::move(options), &error);
        // A fatal failure here skips the test's body but TearDown still runs, where resetting an
        // empty pointer does nothing.
        ASSERT_NE(harness, nullptr) << error;
        scene = ke::Node::make<ke::Scene>();
        harness->stage().runWithScene(scene);
    }
    void TearDown() override
    {
        // The harness goes first, as it was given this folder for its resources and its writable
        // files.
        harness.reset();
        fs::remove_all(folder);
    }

    Color4 drawnAt(float x, float y)
    {
        harness->draw();
        return harness->pixel(x, y);
    }

    fs::path folder;
    std::unique_ptr<ke::headless::Harness> harness;
    ke::NodePtr scene;
};

TEST_F(HeadlessTest, AColourLayerFillsItsRectangleFromItsBottomLeftCorner)
{
    scene->addChild(box(kRed, 100, 50, 200, 100));
    harness->draw();
    // The box covers x from 100 to 300 and y from 50 to 150. Samples at half units are pixel
    // centres, so 100.5 is the first column inside and 99.5 the last one outside.
    EXPECT_EQ(harness->pixel(100.5f, 50.5f), kRed);
    EXPECT_EQ(harness->pixel(299.5f, 149.5f), kRed);
    EXPECT_EQ(harness->pixel(99.5f, 100), kBlack);
    EXPECT_EQ(harness->pixel(300.5f, 100), kBlack);
    EXPECT_EQ(harness->pixel(200, 49.5f), kBlack);
    EXPECT_EQ(harness->pixel(200, 150.5f), kBlack);
}

TEST_F(HeadlessTest, ChildrenDrawByZAroundTheirParent)
{
    // In screen terms the parent covers 400 to 600 by 300 to 500, the green child 350 to 450 by
    // 250 to 350, and the blue one 550 to 650 by 450 to 550.
    auto parent = box(kRed, 400, 300, 200, 200);
    parent->addChild(box(kGreen, -50, -50, 100, 100), -1); // behind
    parent->addChild(box(kBlue, 150, 150, 100, 100), 1);   // in front
    scene->addChild(parent);
    harness->draw();
    EXPECT_EQ(harness->pixel(370, 270), kGreen);
    // Green and red overlap here and red wins, because a negative z draws before the parent.
    EXPECT_EQ(harness->pixel(420, 320), kRed);
    EXPECT_EQ(harness->pixel(580, 480), kBlue);
    // This point lies outside the parent, so it also shows that a parent does not clip its
    // children.
    EXPECT_EQ(harness->pixel(620, 520), kBlue);
}

TEST_F(HeadlessTest, VisibilityPassesToChildrenButOpacityDoesNot)
{
    auto hidden = box(kRed, 0, 0, 100, 100);
    hidden->addChild(box(kGreen, 10, 10, 50, 50));
    hidden->setVisible(false);
    scene->addChild(hidden);

    auto faint = box({255, 255, 255, 255}, 200, 0, 100, 100);
    faint->setOpacity(128);
    faint->addChild(box(kRed, 10, 10, 50, 50));
    scene->addChild(faint);

    harness->draw();
    EXPECT_EQ(harness->pixel(30, 30), kBlack);
    // The point is inside the faint box but beside its child, which covers 210 to 260. White at
    // 128 of 255 over black gives about 128, with 2 allowed for rounding.
    const Color4 behind = harness->pixel(290, 90);
    EXPECT_NEAR(behind.r, 128, 2);
    // Full red shows that the child did not take on its parent's opacity of 128.
    EXPECT_EQ(harness->pixel(230, 30), kRed);
}

TEST_F(HeadlessTest, AClipRectangleLimitsDrawingInside)
{
    auto clip = ke::Node::make<ClipNode>();
    clip->setPosition(100, 100);
    clip->setContentSize({100, 100});
    // On the screen this box would cover 50 to 350 both ways, and the clip leaves 100 to 200 of
    // it. The samples at 99 and 201 lie in the part cut away.
    clip->addChild(box(kRed, -50, -50, 300, 300));
    scene->addChild(clip);
    scene->addChild(box(kGreen, 400, 100, 50, 50)); // after the clip: drawing is whole again
    harness->draw();
    EXPECT_EQ(harness->pixel(101, 101), kRed);
    EXPECT_EQ(harness->pixel(199, 199), kRed);
    EXPECT_EQ(harness->pixel(99, 150), kBlack);
    EXPECT_EQ(harness->pixel(150, 201), kBlack);
    EXPECT_EQ(harness->pixel(425, 125), kGreen);
}

TEST_F(HeadlessTest, AShotIsTheFrameTopRowFirstAndTexturesSurviveALostContext)
{
    scene->addChild(box(kRed, 0, 620, 100, 100)); // the top-left corner
    // A dimming layer leaves the framebuffer's alpha below 255; the shot is opaque, as the screen is.
    scene->addChild(box({0, 0, 0, 100}, 1180, 0, 100, 100));
    const fs::path shot = folder / "Images/shot.png";
    ASSERT_TRUE(harness->shot(shot));

    ke::Image image;
    ASSERT_TRUE(ke::decodeImage(*ke::Files::readWhole(shot), image));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // The first four bytes are the top-left pixel, where the red box reaches the top at 620 + 100
    // = 720. The last four are the bottom-right pixel, under the dimming layer, whose final byte
    // is the alpha.
    EXPECT_EQ(image.rgba[0], 255);
    EXPECT_EQ(image.rgba[1], 0);
    EXPECT_EQ(image.rgba[image.rgba.size() - 4], 0);
    EXPECT_EQ(image.rgba[image.rgba.size() - 1], 255);

    // The shot, loaded back as a picture from a file, beside a layer drawn from kept pixels.
    auto picture = ke::Sprite::create("Images/shot.png");
    ASSERT_FALSE(picture->empty());
    picture->setScale(0.25f);
    picture->setPosition(800, 360);
    scene->addChild(picture);
    // At a quarter of its size the shot is 320 by 180 around (800, 360), so its top-left corner is
    // at (640, 450). Five units in from there are 20 in the shot, well inside the red box of 100.
    const Color4 before = drawnAt(800 - 160 + 5, 360 + 90 - 5);
    EXPECT_EQ(before, kRed);

    ASSERT_TRUE(harness->loseContext());
    // The same point after the loss has to come from a texture made again, since the old one went
    // with its context.
    EXPECT_EQ(drawnAt(800 - 160 + 5, 360 + 90 - 5), before);
    EXPECT_EQ(harness->pixel(50, 670), kRed);
    EXPECT_EQ(harness->pixel(800, 300), kBlack);
}

// Records what reaches a screen.
class Recorder : public ke::Layer
{
public:
    Recorder()
    {
        setTouchEnabled(true);
        setBackEnabled(true);
    }
    bool onTouchBegan(const ke::Touch& touch) override
    {
        log.push_back("began " + std::to_string(int(touch.location.x)) + "," + std::to_string(int(touch.location.y)));
        return true;
    }
    // Moves are counted and kept out of the log, so the expected log does not depend on the number
    // of steps in a drag.
    void onTouchMoved(const ke::Touch&) override { ++moves; }
    void onTouchEnded(const ke::Touch& touch) override
    {
        log.push_back("ended " + std::to_string(int(touch.location.x)) + "," + std::to_string(int(touch.location.y)));
    }
    void onBack() override { log.emplace_back("back"); }

    std::vector<std::string> log;
    int moves = 0;
};

// Keeps what was inserted and how the entry ended. Both endings close the entry, and the test's
// later calls depend on finding it closed.
class Typist : public ke::TextEntryListener
{
public:
    void entryComposing(const std::string&) override {}
    void entryInserted(const std::string& inserted) override { text += inserted; }
    void entryDeletedBackward() override {}
    void entryConfirmed() override
    {
        confirmed = true;
        ke::stage().textEntry()->closeEntry();
    }
    void entryCancelled() override
    {
        cancelled = true;
        ke::stage().textEntry()->closeEntry();
    }
    std::string text;
    bool confirmed = false;
    bool cancelled = false;
};

TEST_F(HeadlessTest, InputGoesThroughTheStageInDesignCoordinates)
{
    auto recorder = ke::Node::make<Recorder>();
    scene->addChild(recorder);
    harness->tap(640, 100);
    const double before = harness->clock().monotonic();
    harness->drag(10, 20, 110, 220, 4);
    EXPECT_EQ(recorder->moves, 4);
    // Each of the four moves takes one frame of 1/60 second on the harness's clock. The margin
    // only covers rounding in the sum.
    EXPECT_NEAR(harness->clock().monotonic() - before, 4.0 / 60, 1e-9);
    harness->back();
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"began 640,100", "ended 640,100", "began 10,20", "ended 110,220", "back"}));

    // While the entry is open, Back dismisses it and reaches no screen.
    Typist typist;
    auto& entry = harness->textEntry();
    entry.openEntry(typist);
    harness->back();
    EXPECT_TRUE(typist.cancelled);
    EXPECT_EQ(recorder->log.size(), 5u);
    entry.openEntry(typist);
    // Typing delivers the text and then confirms it. The listener closes the entry on that
    // confirmation, so the next type() is refused and adds no event.
    EXPECT_TRUE(entry.type("용사 Kim"));
    EXPECT_EQ(typist.text, "용사 Kim");
    EXPECT_TRUE(typist.confirmed);
    EXPECT_FALSE(entry.type("again"));
    EXPECT_EQ(entry.events(), (std::vector<std::string>{"open", "close", "open", "close"}));
}

// Answers each request from a thread of its own once the test lets the replies go, as a server does some time
// after the request.
class LateTransport final : public ke::HttpTransport
{
public:
    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        // The request and the callback are captured by value because the thread outlives this
        // call. The vector itself is not covered by the mutex, so start() and shutdown() belong on
        // one thread.
        threads_.emplace_back(
            [this, request, done]
            {
                {
                    std::unique_lock lock(mutex_);
                    // Waiting on the flag handles a release that came before this thread got here,
                    // as well as wake-ups without a cause.
                    released_.wait(lock, [this] { return open_; });
                }
                // The lock is already given back at this point, so replies do not wait for one
                // another and the callback runs without the mutex held.
                done({request.tag, true, 200, "ok", ""});
            });
    }
    void release()
    {
        {
            // The flag changes under the lock, so a thread that has just found it false cannot
            // miss the notification before it falls asleep.
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    void shutdown() override
    {
        // Threads still held back would make the joins below wait forever, so they are let go
        // first.
        release();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    std::vector<std::thread> threads_;
};

TEST(Headless, EachFrameWaitsForTheRepliesThatAreOut)
{
    const fs::path folder = fs::temp_directory_path();
    ke::headless::HarnessOptions options;
    options.resources = folder;
    options.writable = folder;
    auto transport = std::make_unique<LateTransport>();
    // The reference is taken before the pointer moves into the options. Moving a unique_ptr leaves
    // the object where it is, so the test can still reach it.
    LateTransport& late = *transport;
    options.http = std::move(transport);
    std::string error;
    auto harness = ke::headless::Harness::create(std::move(options), &error);
    ASSERT_NE(harness, nullptr) << error;

    int replies = 0;
    harness->stage().http().send({"http://127.0.0.1/", "", "late", 5}, [&](const ke::HttpResponse&) { ++replies; });
    EXPECT_EQ(harness->stage().http().outstanding(), 1u);
    // This only opens the gate, and the reply may still be on its way when step() starts. The
    // count of 1 afterwards therefore depends on the frame waiting for it.
    late.release();
    harness->step(1.0 / 60);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(harness->stage().frameCount(), 1u);
    harness->step(0.5);
    // Half a second at 60 frames a second is 30 frames, on top of the one already counted.
    EXPECT_EQ(harness->stage().frameCount(), 31u);
}

} // namespace
