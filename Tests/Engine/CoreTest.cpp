/*
 * Covers the engine's scene tree without any game code: placement, drawing order, actions, timers,
 * scene changes, touches, the back key and menus. Nodes are put into the fixture's running scene,
 * time moves only through run(), and input is fed straight into the stage. Tests that depend on
 * order write to a log or list and compare the whole of it, so an extra call fails as surely as a
 * missing one.
 */
#include "Engine/Action.h"
#include "Engine/Layer.h"
#include "Engine/Menu.h"
#include "Tests/Harness/EngineFixture.h"

#include <gmock/gmock.h>

using namespace ke;
using ::testing::ElementsAre;

using CoreTest = EngineFixture;

TEST_F(CoreTest, PlacementFollowsAnchorsAndLayersScaleAboutTheirCentre)
{
    auto parent = Node::make<Layer>();
    auto sprite = Node::make<Sprite>();
    sprite->setContentSize({100, 50});
    sprite->setPosition(200, 100);
    parent->addChild(sprite);
    // A sprite is anchored at its centre; a layer is placed by its bottom-left corner.
    EXPECT_EQ(sprite->worldBox(), Rect(150, 75, 100, 50));

    // A pop-up at (0, 0) scaled 1.1 stays centred on the screen.
    parent->setScale(1.1f);
    const Vec2 centre = parent->toWorldSpace({640, 360});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);

    // A positive rotation turns clockwise: a point to the right moves down.
    parent->setScale(1);
    sprite->setRotation(90);
    // The middle of the sprite's right edge, 50 to the right of its centre at (200, 100). After
    // the quarter turn it lies 50 below the centre, at (200, 50).
    const Vec2 right = sprite->toWorldSpace({100, 25});
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 50, 1e-3);
}

TEST_F(CoreTest, ChildrenDrawByZThenArrivalAndTagsFindTheFirstMatch)
{
    auto parent = Node::make();
    auto a = Node::make(), b = Node::make(), c = Node::make(), d = Node::make();
    parent->addChild(a, 1, 7);
    parent->addChild(b, -1, 7);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    // Both a and c have z 1, so the one added first is drawn first.
    EXPECT_THAT(parent->drawOrder(), ElementsAre(b.get(), d.get(), a.get(), c.get()));
    // Both a and b carry tag 7. The search goes by arrival, so it finds a, although b is drawn
    // earlier.
    EXPECT_EQ(parent->childByTag(7), a.get());
}

TEST_F(CoreTest, SequencesCarryLeftoverTimeAndFadesStartFromTheirEnds)
{
    std::vector<std::string> log;
    auto node = Node::make();
    scene().addChild(node);
    // A value between the ends: a fade-in that kept to it would not show up as the 255 logged
    // below.
    node->setOpacity(100);
    node->run(sequence(fadeIn(0.5f), call([&] { log.push_back("in " + std::to_string(node->opacity())); }),
                       moveBy(0.5f, {100, 0}), call([&] { log.push_back("moved"); })));
    run(0.5);
    EXPECT_THAT(log, ElementsAre("in 255"));
    run(0.5);
    EXPECT_THAT(log, ElementsAre("in 255", "moved"));
    EXPECT_FLOAT_EQ(node->position().x, 100);

    node->run(fadeOut(1));
    run(1.0 / 60);
    // One frame of a one-second fade takes about 4 off 255, leaving some 251.
    EXPECT_GT(node->opacity(), 240);
}

TEST_F(CoreTest, ParallelRepeatAndForeverEndWhenTheyShould)
{
    auto node = Node::make();
    scene().addChild(node);
    int turns = 0;
    // Three turns of 0.25 s end at 0.75 s and the parallel pair ends at 1 s, so after 2 s only the
    // endless rotation is left to count.
    node->run(repeat(sequence(wait(0.25f), call([&] { ++turns; })), 3));
    node->run(parallel(moveTo(1, {10, 0}), scaleTo(0.5f, 2)));
    auto* spinner = node->run(forever(rotateBy(1, 360)));
    spinner->setTag(5);
    run(2);
    EXPECT_EQ(turns, 3);
    EXPECT_FLOAT_EQ(node->position().x, 10);
    EXPECT_FLOAT_EQ(node->scale(), 2);
    EXPECT_EQ(node->runningActionCount(), 1u);
    node->stopActionByTag(5);
    EXPECT_EQ(node->runningActionCount(), 0u);

    // Turning to -180 and then to -360 keeps going counter-clockwise.
    auto icon = Node::make();
    scene().addChild(icon);
    icon->run(forever(sequence(rotateTo(0.5f, -180), rotateTo(0.5f, -360))));
    // Half a second reaches -180, and half of the next part reaches -270. After another 0.5 s the
    // cycle has started over and is halfway to -180 again, at -90.
    run(0.75);
    EXPECT_NEAR(icon->rotation(), -270, 1);
    run(0.5);
    EXPECT_NEAR(icon->rotation(), -90, 1);
}

TEST_F(CoreTest, TimersKeepOneTimerPerKeyAndStopWhileTheLoopIsPaused)
{
    auto node = Node::make();
    scene().addChild(node);
    int ticks = 0, once = 0;
    node->schedule(
        "tick", [&](float) { ++ticks; }, 0.5f);
    // The same key again leaves one timer. Two of them would make four ticks in the first second
    // instead of two.
    node->schedule(
        "tick", [&](float) { ++ticks; }, 0.5f);
    node->scheduleOnce(
        "once", [&] { ++once; }, 0.2f);
    // Slightly over a second, so that rounding in the frame times cannot lose the second tick.
    run(1.01);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(once, 1);

    // Pausing does not nest: one resume undoes two pauses.
    stage_->pause();
    stage_->pause();
    run(1);
    EXPECT_EQ(ticks, 2);
    stage_->resume();
    // The paused second does not count for the timer. Its third tick is due half a second of
    // running time after the second one.
    run(0.51);
    EXPECT_EQ(ticks, 3);
}

TEST_F(CoreTest, RemovingANodeFromItsOwnCallbackIsSafe)
{
    auto node = Node::make();
    std::weak_ptr<Node> watch = node;
    scene().addChild(node);
    node->run(sequence(wait(0.1f), removeSelf(), call([&] { node->setTag(3); })));
    // Captures a raw pointer. A shared one, stored in the node's own timer, would keep the node
    // alive and the weak pointer would not expire.
    node->schedule(
        "gone", [raw = node.get()](float) { raw->removeFromParent(); }, 0.05f);
    // Gives up the test's own reference, so that removal from the parent is what ends the node's
    // life while its callback is still running.
    node.reset();
    run(0.5);
    EXPECT_TRUE(watch.expired());
}

TEST_F(CoreTest, SceneReplacementTakesEffectAtTheNextFrame)
{
    scene();
    auto next = Node::make<Scene>();
    stage_->replaceScene(next);
    // The old scene stays current until the next frame, so code that follows the request in the
    // same frame still runs with it.
    EXPECT_NE(stage_->runningScene(), next.get());
    run(1.0 / 60);
    EXPECT_EQ(stage_->runningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
}

namespace
{
// Logs its name when a touch or the back key reaches it, and claims the touch or not as told. The
// log pointer must be set before any input arrives, which recorder() sees to.
struct Recorder : Layer
{
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool claims = true;
    bool onTouchBegan(const Touch&) override
    {
        log->push_back(name);
        return claims;
    }
    void onBack() override { log->push_back("back " + name); }
};

std::shared_ptr<Recorder> recorder(std::vector<std::string>& log, std::string name, int priority, bool swallows)
{
    auto layer = Node::make<Recorder>();
    layer->log = &log;
    layer->name = std::move(name);
    layer->setTouchPriority(priority);
    layer->setSwallowsTouches(swallows);
    layer->setTouchEnabled(true);
    layer->setBackEnabled(true);
    return layer;
}
} // namespace

TEST_F(CoreTest, TouchesGoFromTheLowestPriorityUpAndSwallowingStopsThem)
{
    std::vector<std::string> log;
    scene().addChild(recorder(log, "layer", 0, false));
    scene().addChild(recorder(log, "dialog", -177, true));
    auto overlay = recorder(log, "overlay", -228, false);
    overlay->claims = false;
    scene().addChild(overlay);
    stage_->touchBegan(1, {10, 10});
    stage_->touchEnded(1, {10, 10});
    // The overlay has the lowest number and is asked first, but does not claim the touch, so it
    // goes on. The dialog claims and swallows it, and the layer at 0 hears nothing.
    EXPECT_THAT(log, ElementsAre("overlay", "dialog"));
}

TEST_F(CoreTest, BackGoesToEveryHandlerOldestFirstButNotToOnesAddedOrRemovedDuringThePress)
{
    std::vector<std::string> log;
    struct Remover : Layer
    {
        std::function<void()> action;
        // The action is moved out before it is called, so it runs once. A further press needs a
        // new one, since calling an empty std::function throws.
        void onBack() override { std::exchange(action, nullptr)(); }
    };
    auto first = recorder(log, "first", 0, false);
    auto remover = Node::make<Remover>();
    remover->setBackEnabled(true);
    auto second = recorder(log, "second", 0, false);
    remover->action = [&]
    {
        log.push_back("remover");
        second->removeFromParent();
        scene().addChild(recorder(log, "late", 0, false));
    };
    scene().addChild(first);
    scene().addChild(remover);
    scene().addChild(second);

    stage_->backPressed();
    // The second layer was removed before its turn and is skipped. The late one joined during the
    // press and has to wait for the next.
    EXPECT_THAT(log, ElementsAre("back first", "remover"));
    log.clear();
    // Gives the remover something harmless to call on the second press.
    remover->action = [] {};
    stage_->backPressed();
    EXPECT_THAT(log, ElementsAre("back first", "back late"));
}

TEST_F(CoreTest, MenusFireOnReleaseOverTheTopmostVisibleEnabledItem)
{
    std::vector<std::string> fired;
    auto menu = Menu::create();
    auto item = [&](const char* name, Vec2 at, int z)
    {
        auto button = Node::make<MenuItem>();
        // Placed by their centres, the low item covers x from 50 to 150 and the high one from 70
        // to 170. So x 110 lies in both and x 60 only in the low one.
        button->setContentSize({100, 50});
        button->setPosition(at);
        button->setCallback([&fired, name](Node*) { fired.push_back(name); });
        menu->addItem(button, z);
        return button;
    };
    auto low = item("low", {100, 100}, 0);
    auto high = item("high", {120, 100}, 1);
    auto hidden = item("hidden", {400, 100}, 0);
    hidden->setVisible(false);
    scene().addChild(menu);

    // Press and release are given separately, because an item fires only if the release is over it
    // too.
    const auto tap = [&](Vec2 at, Vec2 release)
    {
        stage_->touchBegan(1, at);
        stage_->touchEnded(1, release);
    };
    tap({110, 100}, {110, 100}); // both items are under it; the one drawn last wins
    tap({60, 100}, {60, 100});   // only the lower one
    tap({60, 100}, {600, 600});  // released elsewhere: nothing
    tap({400, 100}, {400, 100}); // hidden
    high->setEnabled(false);
    tap({110, 100}, {110, 100}); // the disabled item lets the lower one through
    menu->setVisible(false);
    tap({60, 100}, {60, 100}); // a hidden menu claims nothing
    // Six taps, three calls: the first, the second and the one with the high item disabled.
    EXPECT_THAT(fired, ElementsAre("high", "low", "low"));
}
