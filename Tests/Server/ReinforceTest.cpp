#include "Tests/Server/MenuFixture.h"

using namespace servertest;

namespace
{

const rapidjson::Value* itemIn(const rapidjson::Value& user, int index)
{
    for (const auto& item : user["Items"].GetArray())
        if (item["index"].GetInt() == index)
            return &item;
    return nullptr;
}

} // namespace

using ServerReinforceTest = MenuFixture;

// At level 4 the sword's odds are 20 % fail, 10 % down, 10 % reset, 40 % success, 10 % great and 10 % superb;
// a draw in 0..9999 falls into the bands in that order.
TEST_F(ServerReinforceTest, AnUpgradeLandsOnTheOutcomeThatTheDrawPicksFromTheTable)
{
    const Player player = join("guest-a");
    const int sword = itemOfType(player, 0);
    struct Case
    {
        int draw;
        int outcome;
        int level;
        int atkAdded; // the bonus was 8, the most that level 4 allows
    };
    const Case cases[] = {
        {0, 0, 4, 8},    {1999, 0, 4, 8}, {2000, 1, 3, 7}, {3000, 2, 0, 4},
        {4000, 3, 5, 8}, {7999, 3, 5, 8}, {8000, 4, 6, 8}, {9999, 5, 7, 8},
    };
    int count = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        set("items", sword, "level = 4, atk_added = 8");
        set("players", player.idx, "coin = 1000");
        draws_.next({c.draw});
        const Answer answer = reinforce("/item_upgrade.php", player, sword);
        ASSERT_EQ(answer.result(), 100) << answer.body;
        const auto& upgrade = answer.json["upgrade"];
        EXPECT_EQ(upgrade["success"].GetInt(), c.outcome);
        EXPECT_EQ(upgrade["coin"].GetInt64(), 1000 - swordUpgradePrice(4));
        EXPECT_EQ(upgrade["count"].GetInt(), ++count);
        const auto& result = upgrade["resultItem"];
        EXPECT_EQ(result["index"].GetInt(), sword);
        EXPECT_EQ(result["level"].GetInt(), c.level);
        EXPECT_EQ(result["atkAdded"].GetInt(), c.atkAdded);
        EXPECT_EQ(result["atk"].GetInt(), 40 + 5 * c.level);
        EXPECT_EQ(std::string(result["name"].GetString()), "Sword +" + std::to_string(c.level));
        // The document agrees, and so does what is stored.
        EXPECT_EQ((*itemIn(answer.user(), sword))["level"].GetInt(), c.level);
        EXPECT_EQ(column("items", sword, "level"), std::to_string(c.level));
        EXPECT_EQ(upgrade["cacheBaseAtk"].GetInt(), answer.user()["cacheBaseAtk"].GetInt());
    }
    // The counters reach the login download.
    const Answer again = login(player.guest, player.idx);
    EXPECT_EQ(again.user()["upgraded"].GetInt(), 8);
    EXPECT_EQ(again.user()["successed"].GetInt(), 4);
    EXPECT_EQ(again.user()["failured"].GetInt(), 4);
}

TEST_F(ServerReinforceTest, HigherLevelsRaiseTheGradeAndOnlyTheKnightsTierIsAnnounced)
{
    const Player player = join("guest-a");
    set("players", player.idx, "name = 'Keeper'");
    const int sword = itemOfType(player, 0);
    const Answer first = reinforce("/item_upgrade.php", player, sword);
    EXPECT_EQ(first.json["upgrade"]["cacheGrade"].GetInt(), 1);
    EXPECT_FALSE(first.user().HasMember("unidx"));

    set("items", sword, "level = 9");
    draws_.next({4000});
    const Answer knight = reinforce("/item_upgrade.php", player, sword);
    ASSERT_EQ(knight.json["upgrade"]["success"].GetInt(), 3) << knight.body;
    // Ten levels over six items of a top of twelve: 1 + 10 * 15 / 72.
    EXPECT_EQ(knight.json["upgrade"]["cacheGrade"].GetInt(), 3);
    EXPECT_EQ(knight.user()["cacheGrade"].GetInt(), 3);
    EXPECT_EQ(knight.user()["untype"].GetInt(), 3);
    EXPECT_EQ(knight.user()["unvalue"].GetInt(), 10);
    const Answer notice = post("/notice_user.php", "lastid=0");
    EXPECT_EQ(std::string(notice.json["unname"].GetString()), "Keeper");
    EXPECT_EQ(std::string(notice.json["unsubname"].GetString()), "검 +10");
    EXPECT_EQ(notice.json["unidx"].GetInt(), knight.user()["unidx"].GetInt());
}

TEST_F(ServerReinforceTest, PotionsChangeTheOddsAndAreSpentOnlyWhenTheyDo)
{
    const Player player = join("guest-a");
    const int sword = itemOfType(player, 0);
    struct Case
    {
        int level;
        int abp, pup;
        int draw;
        int outcome;
        int antiBreakLeft, probUpLeft;
    };
    const Case cases[] = {
        // The anti-break potion turns a reset into a plain failure.
        {4, 1, 0, 3000, 0, 2, 3},
        // The prob-up potion moves ten points from the failures to success: 3500 was a reset, now a success.
        {4, 0, 1, 3500, 3, 3, 2},
        // Both: every failure is plain, and ten points of them are success.
        {4, 1, 1, 3500, 3, 2, 2},
        // At level 0 nothing breaks: the anti-break potion is kept, the prob-up potion takes the 2 % of failure.
        {0, 1, 1, 0, 3, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + " abp " + std::to_string(c.abp) + " pup " +
                     std::to_string(c.pup));
        set("items", sword, "level = " + std::to_string(c.level));
        set("players", player.idx, "abpotion = 3, pupotion = 3");
        draws_.next({c.draw});
        const Answer answer = reinforce("/item_upgrade.php", player, sword, c.abp, c.pup);
        const auto& upgrade = answer.json["upgrade"];
        EXPECT_EQ(upgrade["success"].GetInt(), c.outcome) << answer.body;
        EXPECT_EQ(upgrade["abpotion"].GetInt(), c.antiBreakLeft);
        EXPECT_EQ(upgrade["pupotion"].GetInt(), c.probUpLeft);
        EXPECT_EQ(answer.user()["pupotion"].GetInt(), c.probUpLeft);
    }
}

TEST_F(ServerReinforceTest, AnEnchantRollsTheBonusesAsTheOutcomeSays)
{
    const Player player = join("guest-a");
    const int sword = itemOfType(player, 0);
    // At level 4 the attack bonus runs from 3 to 8; the sword's other bonuses have no range.
    struct Case
    {
        int draw;
        int roll; // a success rolls the bonus again, between the present 5 and 8
        int outcome;
        int atkAdded;
        bool announced;
    };
    const Case cases[] = {
        {0, 0, 0, 5, false},    {2000, 0, 1, 0, false}, {3000, 0, 2, 0, false}, {4000, 7, 3, 7, false},
        {4000, 1, 3, 5, false}, {8000, 0, 4, 8, true},  {9000, 0, 5, 8, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("draw " + std::to_string(c.draw) + " roll " + std::to_string(c.roll));
        set("items", sword, "level = 4, atk_added = 5");
        set("players", player.idx, "coin = 1000");
        draws_.next({c.draw});
        if (c.outcome == 3)
            draws_.next({c.roll});
        const Answer answer = reinforce("/item_enchant.php", player, sword);
        ASSERT_EQ(answer.result(), 100) << answer.body;
        const auto& enchant = answer.json["enchant"];
        EXPECT_EQ(enchant["success"].GetInt(), c.outcome);
        EXPECT_EQ(enchant["coin"].GetInt64(), 1000 - swordEnchantPrice(4));
        EXPECT_EQ(enchant["resultItem"]["atkAdded"].GetInt(), c.atkAdded);
        EXPECT_EQ(enchant["resultItem"]["level"].GetInt(), 4);
        EXPECT_EQ(column("items", sword, "atk_added"), std::to_string(c.atkAdded));
        EXPECT_EQ(answer.user().HasMember("untype"), c.announced);
        if (c.announced)
        {
            EXPECT_EQ(answer.user()["untype"].GetInt(), 4);
            EXPECT_EQ(answer.user()["unsub"].GetInt(), 1);
            EXPECT_EQ(answer.user()["unvalue"].GetInt(), 8);
        }
    }
}

// An armour that breaks back to level 0 lowers the maximum HP, and takes the HP down with it.
TEST_F(ServerReinforceTest, ABrokenItemLowersTheHpToTheNewMaximum)
{
    const Player player = join("guest-a");
    const int armour = itemOfType(player, 6);
    set("items", armour, "level = 1, hp_added = 40");
    const Answer before = login(player.guest, player.idx);
    const int maxHp = before.user()["cacheBaseHp"].GetInt() + before.user()["cacheAddedHp"].GetInt();
    set("players", player.idx, "now_hp = " + std::to_string(maxHp));

    const Answer answer = reinforce("/item_upgrade.php", player, armour);
    const auto& upgrade = answer.json["upgrade"];
    ASSERT_EQ(upgrade["success"].GetInt(), 2) << answer.body;
    // 40 HP of the armour's own and 10 of its bonus, which level 0 keeps at 30.
    EXPECT_EQ(upgrade["resultItem"]["hpAdded"].GetInt(), 30);
    EXPECT_EQ(upgrade["cacheBaseHp"].GetInt() + upgrade["cacheAddedHp"].GetInt(), maxHp - 50);
    EXPECT_EQ(upgrade["nowHP"].GetInt(), maxHp - 50);
    EXPECT_EQ(answer.user()["nowHP"].GetInt(), maxHp - 50);
    EXPECT_EQ(column("players", player.idx, "now_hp"), std::to_string(maxHp - 50));
}

TEST_F(ServerReinforceTest, GoldIsSpentToTheLastCoinAndNeverBeyond)
{
    const Player player = join("guest-a");
    const int sword = itemOfType(player, 0);
    set("players", player.idx, "coin = " + std::to_string(swordUpgradePrice(0)));
    EXPECT_EQ(reinforce("/item_upgrade.php", player, sword).json["upgrade"]["coin"].GetInt64(), 0);
    const Answer poor = reinforce("/item_upgrade.php", player, sword);
    EXPECT_EQ(poor.json["upgrade"]["success"].GetInt(), -1) << poor.body;
    EXPECT_EQ(poor.user()["coin"].GetInt64(), 0);
    EXPECT_EQ(column("players", player.idx, "coin"), "0");
}
