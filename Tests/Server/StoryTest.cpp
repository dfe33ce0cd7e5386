/*
 * Posts cutscene and flag requests to a running server and reads the outcome from the returned
 * user document. State carries over from one request to the next, so the order of posts within a
 * test matters, and a login at the end shows what was stored.
 */
#include "Tests/Server/ServerFixture.h"

using namespace servertest;

using ServerStoryTest = ServerFixture;

TEST_F(ServerStoryTest, TheGateEndingPaysOnceWhenEveryPieceIsGathered)
{
    const int idx = newPlayer("guest-a");
    const std::string cutscene = "useridx=" + std::to_string(idx) + "&guestidx=guest-a&cutscene=";

    // Watching the ending too early pays nothing and must not use up the payment, which the later
    // request still gets.
    const Answer early = post("/show_cutscene.php", cutscene + "2");
    ASSERT_EQ(early.result(), 100) << early.body;
    EXPECT_FALSE(early.json.HasMember("rcoin"));
    EXPECT_EQ(early.user()["coin"].GetInt64(), 100000);
    EXPECT_EQ(early.user()["nowtime"].GetInt64(), clock_.now());

    // Gathers the pieces directly in the table; with 36 the same request pays 1,000,000 on top of
    // the 100,000 held.
    execute("UPDATE players SET total_piece = 36 WHERE idx = " + std::to_string(idx));
    const Answer paid = post("/show_cutscene.php", cutscene + "2");
    ASSERT_EQ(paid.result(), 100) << paid.body;
    EXPECT_EQ(paid.json["rcoin"].GetInt(), 1000000);
    EXPECT_EQ(paid.user()["coin"].GetInt64(), 1100000);

    const Answer again = post("/show_cutscene.php", cutscene + "2");
    EXPECT_FALSE(again.json.HasMember("rcoin"));
    EXPECT_EQ(again.user()["coin"].GetInt64(), 1100000);
    EXPECT_FALSE(post("/show_cutscene.php", cutscene + "0").json.HasMember("rcoin"));
    // The stored ending is still 2, although cutscene 0 was posted after it.
    EXPECT_EQ(login("guest-a", idx).user()["gate_ending"].GetInt(), 2);
}

TEST_F(ServerStoryTest, TheCutscenePageHandsOutAScriptWhoseTextSurvivesDecoding)
{
    const int idx = newPlayer("guest-a");
    const Answer answer = post("/show_cutscene.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-a&cutscene=2");
    ASSERT_EQ(answer.result(), 100) << answer.body;
    EXPECT_EQ(answer.body.find('%'), std::string::npos);
    EXPECT_NE(answer.body.find("\\u0025"), std::string::npos);
    EXPECT_EQ(answer.json["colorA"].GetInt(), 120);
    ASSERT_EQ(answer.json["Script"].Size(), 3u);
    EXPECT_EQ(std::string(answer.json["Script"][0]["text"].GetString()), "100% sure");
    EXPECT_EQ(std::string(answer.json["Script"][0]["textkr"].GetString()), "100%");
    // A number without a script gets the user document alone.
    EXPECT_FALSE(post("/show_cutscene.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-a&cutscene=3")
                     .json.HasMember("Script"));
}

TEST_F(ServerStoryTest, TutorialFlagsMoveTheTutorialModeAndOtherFlagsDoNot)
{
    const int idx = newPlayer("guest-a");
    const auto setFlag = [&](int flag)
    {
        const std::string f = std::to_string(flag);
        return post("/setflag.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-a&flag=" + f + "&key=" + f);
    };
    EXPECT_EQ(setFlag(2).user()["tutorial_mode"].GetInt(), 2);
    // Flag 7 is accepted but leaves the mode at 2, where flag 2 put it; flag 3 then moves it on.
    EXPECT_EQ(setFlag(7).user()["tutorial_mode"].GetInt(), 2);
    EXPECT_EQ(setFlag(3).user()["tutorial_mode"].GetInt(), 3);
    EXPECT_EQ(login("guest-a", idx).user()["tutorial_mode"].GetInt(), 3);
}
