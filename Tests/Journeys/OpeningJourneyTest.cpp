// The first two starts of the game, as a new player has them: the real application off screen against the game
// server in the same process, over HTTP.

#include "Classes/App/TitleLayer.h"
#include "Classes/Bridge/SoundManager.h"
#include "Classes/Kit/LoadingScene.h"
#include "Engine/Label.h"
#include "Tests/Harness/GameFixture.h"

namespace
{

// Drives the title screen from the server list through login and the opening to the main menu,
// twice over the same data directory. The helpers read what is on screen afresh at each call, so
// the waits can poll them while layers and scenes come and go. The first start has to leave behind
// the player and the seen-opening flag that the second start relies on.
class OpeningJourney : public gametest::GameTest
{
protected:
    TitleLayer* title()
    {
        ke::Node* scene = runningScene();
        return scene ? scene->childByTag<TitleLayer>(MainLayerTag) : nullptr;
    }

    // The server's button, and nothing over it any more.
    bool serverListed()
    {
        TitleLayer* layer = title();
        return layer && !layer->childByTag(LoadingOverlayTag) && item(TitleLayer::kServerButtonTag);
    }

    bool showsADialog()
    {
        TitleLayer* layer = title();
        return layer && layer->childByTag(MessageDialogTag);
    }

    // True only while the loading scene is the running one; once the main menu has replaced it
    // this is false again, so it has to be polled. With no scene the cast gives null and the
    // answer is false.
    bool headedForTheMainMenu()
    {
        auto* loading = dynamic_cast<LoadingScene*>(runningScene());
        return loading && loading->targetId() == kSceneMainMenu;
    }

    // A missing title, a missing label and a hidden label all give "", so a non-empty result means
    // that a caption is showing.
    std::string caption()
    {
        TitleLayer* layer = title();
        auto* story = layer ? layer->childByTag<ke::Label>(TitleLayer::kStoryTextTag) : nullptr;
        return story && story->isVisible() ? story->string() : "";
    }

    static const std::string& music() { return kelvadore::SoundManager::sharedManager().CurrentMusic(); }
};

TEST_F(OpeningJourney, AFirstStartLogsInAndPlaysTheOpeningAndTheNextSkipsIt)
{
    launch();
    ASSERT_TRUE(stepUntil([&] { return serverListed(); }, 5)) << "the title lists the server";
    EXPECT_FALSE(showsADialog());
    EXPECT_EQ(music(), "Sound/main_title.ogg");
    EXPECT_EQ(title()->serverCount(), 1);

    ASSERT_TRUE(press(TitleLayer::kServerButtonTag));
    // A dialog ends the wait too, so a refused login fails at the next check instead of running
    // out the time.
    ASSERT_TRUE(stepUntil([&] { return !caption().empty() || showsADialog(); }, 5));
    ASSERT_FALSE(showsADialog());
    EXPECT_EQ(music(), "Sound/main_opening.ogg");
    const UserData& user = UserData::getInstance();
    EXPECT_GT(user.useridx, 0) << "the server made the player";
    EXPECT_EQ(user.username, "NoName");
    EXPECT_EQ(user.guestKey, kGuestKey) << "the host's key";
    const int player = user.useridx;

    // The opening to its end; a touch on the way is not taken as a wish to leave.
    std::vector<std::string> firstLines;
    const bool ended = stepUntil(
        [&]
        {
            // A caption stays up for many frames, so its first line is kept only when it differs
            // from the last one kept: "A\nB" over 100 frames and then "C" gives A, C. Being inside
            // this branch, the tap is sent once, as the third line appears.
            const std::string text = caption();
            const std::string first = text.substr(0, text.find('\n'));
            if (!first.empty() && (firstLines.empty() || firstLines.back() != first))
            {
                firstLines.push_back(first);
                if (firstLines.size() == 3)
                    harness().tap(640, 360);
            }
            return title() && title()->openingDone();
        },
        60);
    ASSERT_TRUE(ended) << "the opening ends";
    EXPECT_FALSE(headedForTheMainMenu());
    EXPECT_EQ(firstLines.size(), 8u);
    EXPECT_EQ(firstLines.back(), "Touch the screen. ");
    EXPECT_TRUE(user.is_seen_opening);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "userinfo.json")) << "kept for the next start";

    harness().tap(640, 360);
    EXPECT_TRUE(stepUntil([&] { return headedForTheMainMenu(); }, 1));
    quit();

    // The next start: the same player, straight from the login to the main menu.
    launch();
    ASSERT_TRUE(stepUntil([&] { return serverListed(); }, 5));
    EXPECT_TRUE(UserData::getInstance().is_seen_opening) << "read back from the save";
    ASSERT_TRUE(press(TitleLayer::kServerButtonTag));
    bool opening = false;
    EXPECT_TRUE(stepUntil(
        [&]
        {
            // Latched, so a caption or the opening's music seen in a single step still counts
            // after it has gone.
            opening = opening || !caption().empty() || music() == "Sound/main_opening.ogg";
            return headedForTheMainMenu() || showsADialog();
        },
        5));
    EXPECT_TRUE(headedForTheMainMenu());
    EXPECT_FALSE(opening);
    EXPECT_EQ(UserData::getInstance().useridx, player);
}

} // namespace
