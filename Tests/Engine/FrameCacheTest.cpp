#include "Engine/Sprite.h"
#include "Engine/Stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// Purging the frames that nothing uses must not leave their sheet counted as loaded: the next scene asks for the
// sheet again and must find its frames.
TEST(FrameCacheTest, ASheetWhoseFramesWerePurgedIsReadAgain)
{
    const auto writable = std::filesystem::temp_directory_path() / ("kelvadore-frames-" + std::to_string(::getpid()));
    ke::SteppedClock clock;
    ke::StageServices services;
    services.clock = &clock;
    services.resources = KELVADORE_TEST_RESOURCES;
    services.writable = writable;
    ke::Stage stage(std::move(services));
    ke::FrameCache& frames = stage.frames();

    ASSERT_TRUE(frames.addSheet("Images/hero_manage.plist"));
    const ke::FramePtr kept = frames.find("box_coin.png");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(frames.find("btn_shop_normal.png"), nullptr);

    frames.removeUnused();
    EXPECT_EQ(frames.find("btn_shop_normal.png"), nullptr);
    EXPECT_NE(frames.find("box_coin.png"), nullptr) << "a frame in use stays";

    ASSERT_TRUE(frames.addSheet("Images/hero_manage.plist"));
    EXPECT_NE(frames.find("btn_shop_normal.png"), nullptr);
    std::filesystem::remove_all(writable);
}
