// The application as a host starts it, sends it to the background and brings it back.

#include "Classes/App/TitleLayer.h"
#include "Classes/Kit/BaseLayer.h"
#include "Tests/Harness/GameFixture.h"

#include <algorithm>

namespace
{
class LifeCycleTest : public gametest::GameTest
{
};
} // namespace

TEST_F(LifeCycleTest, TheIntroHandsOverToTheTitleAndAPauseIsOverWithOneResume)
{
    launch();
    step(2.0 / 60);
    // The intro is never seen: its first entry replaced it by the title, and it asked for an advert on the way.
    ASSERT_NE(runningScene()->childByTag<TitleLayer>(MainLayerTag), nullptr);
    const auto calls = host.takeCalls();
    EXPECT_TRUE(std::ranges::any_of(calls, [](const auto& call) { return call.method == "LoadAdsFull"; }));
    EXPECT_DOUBLE_EQ(harness().stage().frameInterval(), 1.0 / 60);

    background();
    background();
    EXPECT_TRUE(harness().stage().isPaused());
    EXPECT_TRUE(UserData::getInstance().wasPaused);
    foreground();
    EXPECT_FALSE(harness().stage().isPaused());
    // The dungeon clears it when it has seen it; nothing else does.
    EXPECT_TRUE(UserData::getInstance().wasPaused);
}
