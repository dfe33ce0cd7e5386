// The pop-ups the dungeon scene opens: the leader boards in its pop-up slot, at the level list; the roulette
// beside it.

#include "Classes/Dungeon/DungeonLayer.h"
#include "Classes/HeroManage/RankingView.h"
#include "Classes/HeroManage/RouletteView.h"
#include "Classes/Kit/LoadingScene.h"
#include "Tests/Kit/KitFixture.h"

using namespace kittest;

class DungeonPopupsTest : public KitTest
{
protected:
    // Puts the layer on the stage and runs one frame. The scene owns the layer; the returned
    // pointer is borrowed and must not be used after the scene is gone.
    DungeonLayer* enter()
    {
        UserData& user = UserData::getInstance();
        user.serverAddress = "127.0.0.1:9";
        user.useridx = 7;
        user.tutorial_mode = 5;
        // A bare BaseLayer takes the main menu's place, so the tests do not need the real one.
        RegisterSceneTarget(kSceneMainMenu, [] { return ke::Node::make<BaseLayer>(); });
        auto scene = ke::Node::make<ke::Scene>();
        auto main = ke::Node::make<DungeonLayer>();
        EXPECT_TRUE(main->init());
        // Taken before the move, after which main no longer holds the layer.
        DungeonLayer* dungeon = main.get();
        scene->addChild(std::move(main), 0, MainLayerTag);
        stage_->runWithScene(scene);
        run(1.0 / 60);
        return dungeon;
    }
};

TEST_F(DungeonPopupsTest, TheRankButtonOpensTheBoardsAtTheLevelList)
{
    DungeonLayer* dungeon = enter();
    // Drops the requests sent while entering, so that the single one counted below belongs to the
    // boards.
    transport_->held.clear();

    // The list's loading overlay holds taps; the button's press is what a tap would send.
    dungeon->ButtonCallback(dungeon->menu()->childByTag(kDungeonRank));
    auto* boards = dungeon->childByTag<RankingView>(kScenePopupSlotTag);
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->popupKind(), kPopupSceneRanking);
    EXPECT_EQ(boards->z(), 26);
    EXPECT_FLOAT_EQ(boards->scale(), 1.1f);
    EXPECT_EQ(boards->currentTab(), kTabLevel);
    EXPECT_TRUE(boards->tabMenu()->childByTag<ke::MenuItem>(kRankTabLevelTag)->isSelected());
    EXPECT_TRUE(dungeon->isBusy());
    ASSERT_EQ(transport_->held.size(), 1u);
    EXPECT_TRUE(transport_->held[0].request.url.ends_with("/ranking.php"));

    // Back removes the pop-up and, with it, the busy state that held the scene.
    stage_->backPressed();
    EXPECT_EQ(dungeon->childByTag(kScenePopupSlotTag), nullptr);
    EXPECT_FALSE(dungeon->isBusy());
}

TEST_F(DungeonPopupsTest, TheDungeonsRouletteHoldsTheSceneUntilItCloses)
{
    DungeonLayer* dungeon = enter();
    // The roulette has its own tag instead of the pop-up slot and lies at 24, below the slot's 26,
    // so its hold on the scene and its release by back are checked separately.
    dungeon->RouletteBox();
    run(1.0 / 60);
    auto* roulette = dungeon->childByTag<RouletteView>(kDungeonRouletteTag);
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->z(), 24);
    EXPECT_TRUE(dungeon->isBusy());

    stage_->backPressed();
    EXPECT_EQ(dungeon->childByTag(kDungeonRouletteTag), nullptr);
    EXPECT_FALSE(dungeon->isBusy());
}
