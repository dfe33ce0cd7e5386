#include "Tests/Server/ServerFixture.h"

#include <set>

using namespace servertest;

using ServerLoginTest = ServerFixture;

TEST_F(ServerLoginTest, NewGuestStartsNamelessWithAnEquippedHeroGoldPotionsAndMail)
{
    const Answer before = post("/kelvdorlogin/getServList_r.php", serverListBody("guest-a"));
    ASSERT_EQ(before.result(), 100) << before.body;
    const auto& server = before.json["server"][0];
    EXPECT_EQ(std::string(server["address"].GetString()), "127.0.0.1:" + std::to_string(port_));
    EXPECT_EQ(server["status"].GetInt(), 1);
    EXPECT_FALSE(server.HasMember("useridx"));

    const Answer first = login("guest-a");
    ASSERT_EQ(first.result(), 100) << first.body;
    EXPECT_EQ(first.body.find('%'), std::string::npos);
    const auto& user = first.user();
    const int idx = user["useridx"].GetInt();
    EXPECT_GT(idx, 0);
    EXPECT_EQ(user["version"].GetInt(), 5);
    EXPECT_EQ(std::string(user["username"].GetString()), "NoName");
    EXPECT_EQ(std::string(user["guestid"].GetString()), "guest-a");
    EXPECT_EQ(std::string(user["userid"].GetString()), "EMPTY");
    EXPECT_EQ(user["nowtime"].GetInt64(), clock_.now());
    EXPECT_EQ(user["coin"].GetInt64(), 100000);
    EXPECT_EQ(user["abpotion"].GetInt(), 3);
    EXPECT_EQ(user["pupotion"].GetInt(), 3);
    EXPECT_EQ(user["unreadMessage"].GetInt(), 1);
    EXPECT_FALSE(user["notice"].GetBool());
    EXPECT_EQ(user["tutorial_mode"].GetInt(), 0);
    EXPECT_EQ(user["item_change_date"].GetInt64(), 1700000100);
    EXPECT_EQ(user["dun_change_date"].GetInt64(), 1700000400);
    EXPECT_EQ(user["installed"][2]["installed"].GetInt(), 1);
    EXPECT_EQ(user["installed"][3]["installed"].GetInt(), 0);
    // Only "version" and "useridx" of the client's own save members.
    for (const char* saveMember : {"is_seen_opening", "launch_total", "last_launched", "last_webnotice"})
        EXPECT_FALSE(user.HasMember(saveMember)) << saveMember;

    // One hero in the first party place, wearing its sword and the five common pieces in slot order.
    ASSERT_EQ(user["Heroes"].Size(), 1u);
    ASSERT_EQ(user["Items"].Size(), 6u);
    const auto& hero = user["Heroes"][0];
    EXPECT_EQ(user["activeHero1"].GetInt(), hero["index"].GetInt());
    EXPECT_EQ(user["activeHero2"].GetInt(), -1);
    std::set<int> itemIndexes;
    for (int slot = 0; slot < 6; ++slot)
    {
        const auto& item = user["Items"][slot];
        EXPECT_EQ(hero[("item" + std::to_string(slot + 1)).c_str()].GetInt(), item["index"].GetInt());
        EXPECT_EQ(item["type"].GetInt(), slot == 0 ? 0 : 4 + slot);
        EXPECT_EQ(item["level"].GetInt(), 0);
        itemIndexes.insert(item["index"].GetInt());
    }
    EXPECT_EQ(itemIndexes.size(), 6u);
    const auto& sword = user["Items"][0];
    EXPECT_EQ(std::string(sword["namekr"].GetString()), "단검");
    EXPECT_GE(sword["atkAdded"].GetInt(), 1);
    EXPECT_LE(sword["atkAdded"].GetInt(), 4);
    // Statistics are the hero kind's plus the items': HP 1000 + 50 + 20 and the charm's bonus.
    const int charmBonus = user["Items"][5]["hpAdded"].GetInt();
    EXPECT_EQ(hero["maxHP"].GetInt(), 1070 + charmBonus);
    EXPECT_EQ(user["nowHP"].GetInt(), 1070 + charmBonus);
    EXPECT_EQ(user["cacheBaseHp"].GetInt() + user["cacheAddedHp"].GetInt(), 1070 + charmBonus);
    EXPECT_EQ(hero["atkBase"].GetInt(), 20 + 12);
    EXPECT_EQ(hero["atkCache"].GetInt(), 32 + sword["atkAdded"].GetInt());

    // The same device again, with or without its number, is the same player; another device is another.
    const Answer again = login("guest-a", idx);
    ASSERT_EQ(again.result(), 100) << again.body;
    EXPECT_EQ(again.user()["Items"].Size(), 6u);
    EXPECT_EQ(login("guest-a").user()["useridx"].GetInt(), idx);
    EXPECT_NE(newPlayer("guest-b"), idx);

    const Answer after = post("/kelvdorlogin_mol/getServList_r.php", serverListBody("guest-a"));
    ASSERT_EQ(after.result(), 100) << after.body;
    EXPECT_EQ(after.json["server"][0]["useridx"].GetInt(), idx);
    EXPECT_EQ(std::string(after.json["server"][0]["username"].GetString()), "NoName");
    EXPECT_EQ(after.json["server"][0]["usercount"].GetInt(), 12 + 2); // a new world starts with a dozen neighbours
}

TEST_F(ServerLoginTest, AGamesServiceAccountLogsInWithItsScrambledKey)
{
    const Answer answer = post("/userinfo_v2.php", loginBody("guest-a", -1, "g.player-77"));
    ASSERT_EQ(answer.result(), 100) << answer.body;
    EXPECT_EQ(std::string(answer.user()["userid"].GetString()), "g.player-77");
}

TEST_F(ServerLoginTest, BaseInfoServesTheDocumentsAsTheyAre)
{
    const std::pair<const char*, const char*> tables[] = {
        {"item", kItemBase}, {"stage", kStageBase}, {"field", kFieldBase}, {"dun", kDungeonBase}};
    for (const auto& [info, text] : tables)
    {
        const Answer answer = post("/baseinfo.php", std::string("info=") + info);
        EXPECT_EQ(answer.body, text) << info;
    }
}
