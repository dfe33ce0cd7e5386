/*
 * Checks that changes the server has answered with success are still there once it has ended. Both
 * tests change a player through the pages, end the server, start one on the same database and log
 * in to compare. The first restarts the fixture's own server, the second kills a separate server
 * program.
 */
#include "Tests/Server/Program.h"
#include "Tests/Server/ServerFixture.h"

using namespace servertest;

using ServerDurabilityTest = ServerFixture;

TEST_F(ServerDurabilityTest, WhatARepliedSurvivesARestart)
{
    const int idx = newPlayer("guest-a");
    const std::string player = "useridx=" + std::to_string(idx) + "&guestidx=guest-a";
    ASSERT_EQ(post("/option_save_name.php", player + "&name=Keeper").result(), 100);
    ASSERT_EQ(post("/setflag.php", player + "&flag=2&key=2").result(), 100);
    execute("UPDATE players SET total_piece = 36 WHERE idx = " + std::to_string(idx));
    ASSERT_EQ(post("/show_cutscene.php", player + "&cutscene=2").json["rcoin"].GetInt(), 1000000);

    server_.stop();
    startServer();
    const Answer answer = login("guest-a", idx);
    ASSERT_EQ(answer.result(), 100) << answer.body;
    EXPECT_EQ(std::string(answer.user()["username"].GetString()), "Keeper");
    EXPECT_EQ(answer.user()["tutorial_mode"].GetInt(), 2);
    // The 1000000 paid for the cutscene comes on top of the 100000 held besides it.
    EXPECT_EQ(answer.user()["coin"].GetInt64(), 1100000);
}

TEST_F(ServerDurabilityTest, WhatAKilledServerRepliedIsKept)
{
    server_.stop();
    const std::string database = (folder_ / "killed.db").string();
    int idx = 0;
    {
        // Port 0 lets the system pick a free port, so the real one has to be read from the
        // program's first line, after its last colon, before a page is posted.
        ServerProgram program({"--listen", "127.0.0.1:0", "--database", database, "--base-data",
                               settings_.baseData.string(), "--scripts", settings_.scripts.string()});
        const auto line = program.readLine();
        ASSERT_TRUE(line);
        port_ = std::stoi(line->substr(line->rfind(':') + 1));
        idx = newPlayer("guest-a");
        ASSERT_EQ(post("/option_save_name.php", "useridx=" + std::to_string(idx) + "&guestidx=guest-a&name=Survivor")
                      .result(),
                  100);
        program.killHard();
    }
    // The fixture's server must open the killed program's file, or the login would look in another
    // database.
    settings_.database = database;
    startServer();
    const Answer answer = login("guest-a", idx);
    ASSERT_EQ(answer.result(), 100) << answer.body;
    EXPECT_EQ(std::string(answer.user()["username"].GetString()), "Survivor");
}
