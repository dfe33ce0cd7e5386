#include "Tests/Server/MenuFixture.h"

using namespace servertest;

using ServerHeroTest = MenuFixture;

TEST_F(ServerHeroTest, AHeroIsPaidForOnceAndJoinsInItsPlaceWithItsOwnWeapon)
{
    const Player player = join("guest-a");
    const Answer before = login(player.guest, player.idx);
    const int maxBefore = before.user()["cacheBaseHp"].GetInt() + before.user()["cacheAddedHp"].GetInt();

    const Answer bought = post("/hero_buy.php", player.number() + "&type=1");
    ASSERT_EQ(bought.result(), 100) << bought.body;
    const auto& user = bought.user();
    EXPECT_EQ(user["coin"].GetInt64(), 100000 - 5000);
    ASSERT_EQ(user["Heroes"].Size(), 2u);
    ASSERT_EQ(user["Items"].Size(), 12u);
    const auto& lancer = user["Heroes"][1];
    EXPECT_EQ(user["activeHero2"].GetInt(), lancer["index"].GetInt());
    EXPECT_EQ(lancer["type"].GetInt(), 1);
    // The spear, then the five pieces that everyone wears; the HP is the Lancer's and its items', all of it.
    const int types[] = {1, 5, 6, 7, 8, 9};
    int hp = 800;
    for (int slot = 0; slot < 6; ++slot)
    {
        const int worn = lancer[("item" + std::to_string(slot + 1)).c_str()].GetInt();
        for (const auto& item : user["Items"].GetArray())
            if (item["index"].GetInt() == worn)
            {
                EXPECT_EQ(item["type"].GetInt(), types[slot]);
                EXPECT_EQ(item["level"].GetInt(), 0);
                hp += item["hp"].GetInt() + item["hpAdded"].GetInt();
            }
    }
    EXPECT_EQ(lancer["maxHP"].GetInt(), hp);
    const int maxAfter = user["cacheBaseHp"].GetInt() + user["cacheAddedHp"].GetInt();
    EXPECT_EQ(maxAfter, maxBefore + hp);
    EXPECT_EQ(user["nowHP"].GetInt(), maxAfter);

    // Sent again, as a client that missed the reply would: nothing more is charged or made.
    const Answer again = post("/hero_buy.php", player.number() + "&type=1");
    ASSERT_EQ(again.result(), 100) << again.body;
    EXPECT_EQ(again.user()["coin"].GetInt64(), 95000);
    EXPECT_EQ(again.user()["Heroes"].Size(), 2u);
    EXPECT_EQ(login(player.guest, player.idx).user()["Heroes"].Size(), 2u);
}

TEST_F(ServerHeroTest, HpComesBackToTheMaximumAndTheRestIsBoughtAtFiveGoldAPoint)
{
    const Player player = join("guest-a");
    const Answer start = login(player.guest, player.idx);
    const int maxHp = start.user()["cacheBaseHp"].GetInt() + start.user()["cacheAddedHp"].GetInt();
    set("players", player.idx,
        "now_hp = " + std::to_string(maxHp - 100) + ", hp_changed_at = " + std::to_string(clock_.now()));

    clock_.advance(30);
    const Answer charged = post("/charge_hp.php", player.number());
    ASSERT_EQ(charged.result(), 100) << charged.body;
    EXPECT_EQ(charged.user()["coin"].GetInt64(), 100000 - 70 * 5);
    EXPECT_EQ(charged.user()["nowHP"].GetInt(), maxHp);
    EXPECT_EQ(charged.user()["hpChangedTime"].GetInt64(), clock_.now());

    // An hour later the HP has not passed the maximum, and there is nothing to buy.
    set("players", player.idx, "now_hp = " + std::to_string(maxHp - 10));
    clock_.advance(3600);
    const Answer full = post("/charge_hp.php", player.number());
    EXPECT_EQ(full.user()["nowHP"].GetInt(), maxHp);
    EXPECT_EQ(full.user()["coin"].GetInt64(), 100000 - 70 * 5);
}

TEST_F(ServerHeroTest, PlayersAreRankedByThePowerOfTheirParty)
{
    const Player first = join("guest-a");
    const Player second = join("guest-b");
    set("items", itemOfType(second, 0), "level = 12");
    const auto rank = [&](const Player& player) { return post("/ranking_simple.php", player.number()); };

    const Answer strong = rank(second);
    ASSERT_EQ(strong.result(), 100) << strong.body;
    EXPECT_EQ(strong.json["ranking"]["myrank_power"].GetInt(), 1);
    const Answer weak = rank(first);
    EXPECT_EQ(weak.json["ranking"]["myrank_power"].GetInt(), 2);
    EXPECT_EQ(weak.json["ranking"]["myrank_weekly"].GetInt(), 0);
    // The score is the client's own: attack, defence, speed and luck, bonuses included.
    const Answer document = login(first.guest, first.idx);
    const auto& user = document.user();
    int power = 0;
    for (const char* stat : {"Atk", "Def", "Spd", "Luk"})
        power += user[(std::string("cacheBase") + stat).c_str()].GetInt() +
                 user[(std::string("cacheAdded") + stat).c_str()].GetInt();
    EXPECT_EQ(weak.json["ranking"]["myscore_power"].GetInt(), power);
    EXPECT_EQ(strong.json["ranking"]["myscore_power"].GetInt(), power + 5 * 12);
}
