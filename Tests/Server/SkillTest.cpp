/*
 * Checks the skill list and skill training pages against each other: the price the list shows must
 * be the price that training takes, and the rate must decide the draw. Draws are queued in
 * advance, so each outcome is fixed. Levels, gold and potions carry over from one request to the
 * next, so the order of the cases matters.
 */
#include "Tests/Server/MenuFixture.h"

using namespace servertest;

namespace
{

// The skill pop-up reads these replies without percent-decoding.
rapidjson::Document parsedAsSent(const std::string& body)
{
    rapidjson::Document document;
    // The skill texts hold a plain percent sign, as in "Chance 5.0%", which this reading leaves
    // untouched.
    document.Parse(body.c_str(), body.size());
    return document;
}

} // namespace

using ServerSkillTest = MenuFixture;

TEST_F(ServerSkillTest, ASkillIsListedThenTrainedWithTheRateThatWasShown)
{
    const Player player = join("guest-a");
    const std::string body = skillBody(player, 0);

    const Answer listed = post("/skill_list_v2.php", body);
    const rapidjson::Document list = parsedAsSent(listed.body);
    ASSERT_TRUE(list.IsObject()) << listed.body;
    EXPECT_EQ(list["result"].GetInt(), 100);
    EXPECT_EQ(std::string(list["name"].GetString()), "Power Strike");
    EXPECT_EQ(std::string(list["namekr"].GetString()), "강타");
    EXPECT_EQ(list["now"][0]["level"].GetInt(), 0);
    EXPECT_EQ(std::string(list["now"][0]["text"].GetString()), "Not learned yet.");
    const auto& next = list["next"][0];
    EXPECT_EQ(next["level"].GetInt(), 1);
    EXPECT_EQ(next["upprob"].GetInt(), 10000);
    EXPECT_EQ(next["coin"].GetInt(), 500);
    EXPECT_EQ(std::string(next["text"].GetString()), "Lv.1\nDamage +10\nChance 5.0%");

    struct Case
    {
        // A draw wins when it is below the rate in ten-thousandths: 8999 is under 9000, but 8000
        // is not under 8000.
        int draw;
        bool probUp;
        // 3 for a level gained, 0 for a miss, which leaves the level as it was.
        int outcome;
        int level;
        int probUpLeft;
    };
    const Case cases[] = {
        {9999, false, 3, 1, 3}, // level 1 is sure, and the potion would change nothing
        {8999, false, 3, 2, 3}, // 90 %
        {8000, false, 0, 2, 3}, // 80 %: 8000 misses it
        {8000, true, 3, 3, 2},  // with the potion's ten points it does not
    };
    std::int64_t coin = 100000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        // Read anew for each try, because the price belongs to the level that comes next.
        const int price = post("/skill_list_v2.php", body).json["next"][0]["coin"].GetInt();
        draws_.next({c.draw});
        const Answer trained = post("/skill_lvup_v2.php", body + (c.probUp ? "&pup=1" : ""));
        const rapidjson::Document reply = parsedAsSent(trained.body);
        ASSERT_TRUE(reply.IsObject()) << trained.body;
        EXPECT_EQ(reply["success"].GetInt(), c.outcome);
        // A miss costs the full price too, so this is taken off whatever the outcome.
        coin -= price;
        EXPECT_EQ(reply["UserData"]["coin"].GetInt64(), coin);
        EXPECT_EQ(reply["UserData"]["pupotion"].GetInt(), c.probUpLeft);
        const auto& hero = reply["UserData"]["Heroes"][0];
        EXPECT_EQ(hero["skill1_level"].GetInt(), c.level);
        EXPECT_EQ(hero["skill1_type"].GetInt(), 1);
        EXPECT_EQ(hero["skill1_value"].GetInt(), 10 * c.level);
    }
    EXPECT_EQ(std::string(login(player.guest, player.idx).user()["Heroes"][0]["skill1_name"].GetString()),
              "Power Strike");
}

TEST_F(ServerSkillTest, AMasteredSkillHasNoNextStepAndTrainsNoMore)
{
    const Player player = join("guest-a");
    // Level 10 is the top, and writing it straight to the database saves training up to it.
    execute("UPDATE heroes SET skill_level = 10 WHERE player = " + std::to_string(player.idx));
    const rapidjson::Document list = parsedAsSent(post("/skill_list_v2.php", skillBody(player, 0)).body);
    EXPECT_EQ(list["now"][0]["level"].GetInt(), 10);
    // The list still has a next entry at the top level, marked by level 0.
    EXPECT_EQ(list["next"][0]["level"].GetInt(), 0);
    EXPECT_EQ(std::string(list["next"][0]["text"].GetString()), "Mastered.");
    const Answer trained = post("/skill_lvup_v2.php", skillBody(player, 0));
    // The refusal is told by success, and the gold stays at its starting 100,000.
    EXPECT_EQ(trained.json["success"].GetInt(), -2);
    EXPECT_EQ(trained.user()["coin"].GetInt64(), 100000);
}
