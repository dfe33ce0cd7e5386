/*
 * Brings up scenes by way of the loading scene and checks what becomes of the target layer and its
 * loading overlay. switchTo runs a loading scene for an id, steps the stage, and looks up the main
 * layer by tag in whatever scene is running by then. The tests then tap, cover and uncover that
 * layer, or keep it alive past its scene, and judge the result by the overlays found among its
 * direct children.
 */
#include "Classes/Kit/BaseLayer.h"
#include "Classes/Kit/LoadingScene.h"
#include "Engine/Log.h"
#include "Engine/Menu.h"
#include "Tests/Harness/EngineFixture.h"

using namespace ke;

namespace
{
struct CountingLayer : BaseLayer
{
    static inline int built = 0;
    CountingLayer() { ++built; }
};

int overlays(Node& parent)
{
    int count = 0;
    for (const auto& child : parent.children())
        count += child->tag() == LoadingOverlayTag;
    return count;
}
} // namespace

class SceneSwitchTest : public EngineFixture
{
protected:
    SceneSwitchTest()
    {
        RegisterSceneTarget(kSceneMainMenu, [] { return Node::make<CountingLayer>(); });
        // The count is static and outlives each test, so it is cleared here; otherwise the
        // built-once check would depend on which tests ran before.
        CountingLayer::built = 0;
    }

    BaseLayer* switchTo(int id)
    {
        stage_->runWithScene(LoadingScene::sceneWithTargetScene(id));
        run(3.0 / 60);
        return stage_->runningScene()->childByTag<BaseLayer>(MainLayerTag);
    }
};

TEST_F(SceneSwitchTest, TheLoadingSceneBuildsItsTargetOnceAndTagsItsMainLayer)
{
    BaseLayer* main = switchTo(kSceneMainMenu);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isRunning());
    // Running on gives a late second build the chance to happen, which a check straight after the
    // switch would miss.
    run(1);
    EXPECT_EQ(CountingLayer::built, 1);
}

TEST_F(SceneSwitchTest, TheOverlayHasNoNestingCountAndGoesWithItsScene)
{
    BaseLayer* main = switchTo(kSceneMainMenu);
    main->EnableLoadingOnTop();
    main->EnableLoadingOnTop();
    EXPECT_EQ(overlays(*main), 1);
    main->DisableLoadingOnTop();
    EXPECT_EQ(overlays(*main), 0);
    main->DisableLoadingOnTop();
    EXPECT_FALSE(main->isLoading());

    main->EnableLoadingOnTop();
    BaseLayer* next = switchTo(kSceneMainMenu);
    EXPECT_EQ(overlays(*next), 0);
}

TEST_F(SceneSwitchTest, ALayerWhoseScreenHasGoneLeavesTheNextScreensCoverAlone)
{
    BaseLayer* first = switchTo(kSceneMainMenu);
    const std::shared_ptr<Node> kept = first->shared_from_this(); // as a reply that is still out keeps it
    first->EnableLoadingOnTop();
    stage_->replaceScene(LoadingScene::sceneWithTargetScene(kSceneMainMenu));
    run(1.0 / 60);
    // Counted only after the scene change, so the comparison speaks of DisableLoadingOnTop alone.
    const int assertions = assertionCount();
    first->DisableLoadingOnTop();
    EXPECT_EQ(assertionCount(), assertions);

    run(3.0 / 60);
    BaseLayer* next = stage_->runningScene()->childByTag<BaseLayer>(MainLayerTag);
    ASSERT_NE(next, nullptr);
    next->EnableLoadingOnTop();
    // Both layers' overlays carry the same tag, so the old layer must look no further than its own
    // screen.
    first->DisableLoadingOnTop();
    EXPECT_EQ(overlays(*next), 1);
    EXPECT_FALSE(first->isLoading());
}

TEST_F(SceneSwitchTest, TheOverlaySwallowsTouchesMeantForDialogButtons)
{
    BaseLayer* main = switchTo(kSceneMainMenu);
    int taps = 0;
    auto menu = Menu::create();
    menu->setTouchPriority(-178);
    auto button = Node::make<MenuItem>();
    button->setContentSize({200, 200});
    button->setPosition(640, 360);
    button->setCallback([&](Node*) { ++taps; });
    menu->addItem(button);
    main->addChild(menu, 20);

    main->EnableLoadingOnTop();
    stage_->touchBegan(1, {640, 360});
    stage_->touchEnded(1, {640, 360});
    EXPECT_EQ(taps, 0);
    main->DisableLoadingOnTop();
    // The same tap now counts, which shows that the button was within reach and the overlay alone
    // had held back the first one.
    stage_->touchBegan(1, {640, 360});
    stage_->touchEnded(1, {640, 360});
    EXPECT_EQ(taps, 1);
}
