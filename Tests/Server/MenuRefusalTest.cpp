/*
 * Sends one table of requests that must fail to the pages of the main menu and checks the code in
 * each reply. A rich and a poor player are prepared first, through the fixture's join, itemOfType
 * and set, so that the fields, the keys, the gold and the items can each be the reason for a
 * refusal. A dump of the database taken before the first request is then compared with one taken
 * after the last. All setup has to come ahead of the first dump, or its own writes would look like
 * changes made by a refusal.
 */
#include "Tests/Server/MenuFixture.h"

using namespace servertest;

using ServerMenuRefusalTest = MenuFixture;

// Every refusal of the main menu's pages answers its code and leaves every table as it was: no gold, no potion,
// no level, no hero, no HP.
TEST_F(ServerMenuRefusalTest, RefusalsAnswerTheirCodeAndChangeNothing)
{
    const Player rich = join("guest-a");
    const Player poor = join("guest-b");
    const int sword = itemOfType(rich, 0);
    // The item base has no level 1 for the cap and an enchant price of 0 for the gloves, which is
    // where the -2 of the upgrade and the -11 of the enchant come from.
    const int cap = itemOfType(rich, 5);
    const int gloves = itemOfType(rich, 7);
    // The two updates below give the poor player several reasons to be refused at once. A bonus of
    // 8 is swordBonusMax(4) = 4 + 4, so an enchant has nothing left to raise and answers -2
    // although the gold is short too. An upgrade from level 4 costs 100 + 10 * 4 = 140 against 10
    // coins.
    const int poorSword = itemOfType(poor, 0);
    set("items", poorSword, "level = 4, atk_added = 8");
    set("players", poor.idx, "coin = 10, abpotion = 0, pupotion = 0, now_hp = 1");
    const std::string upgrade = "/item_upgrade.php", enchant = "/item_enchant.php";
    const std::string item = "&type=" + std::to_string(sword) + "&abp=0&pup=0";
    const std::string poorItem = "&type=" + std::to_string(poorSword);
    // Both halves exist but belong to different players, so this must give 401 and not the 404 of
    // an unknown number.
    const std::string other = "useridx=" + std::to_string(rich.idx) + "&guestidx=guest-b";
    const std::string skills = "&language=en&usertype=1&verm=3&vern=0&verb=1&heroidx=0&slotidx=0";

    // A refusal comes in one of two forms: a result other than 100, or a result of 100 with a
    // negative outcome in the success field.
    struct Case
    {
        std::string path;
        std::string body;
        int result;
        int success = 100; // the outcome in the reply, when the refusal is one
    };
    // The poor player has neither gold nor potions, so -3 and -4 also show that a missing potion
    // is reported ahead of missing gold. The itemOfType call in this table logs in while the table
    // is built, which is still before the dump.
    const Case cases[] = {
        // Fields: missing, malformed, negative, out of range, too long; keys and numbers that are not the player's.
        {upgrade, rich.key() + "&abp=0&pup=0", 400},
        {upgrade, rich.key() + "&type=x&abp=0&pup=0", 400},
        {upgrade, rich.key() + "&type=-3&abp=0&pup=0", 400},
        {upgrade, rich.key() + "&type=" + std::to_string(sword) + "&abp=2&pup=0", 400},
        {upgrade, "useridx=" + std::to_string(rich.idx) + "&guestidx=" + std::string(64, 'g') + item, 400},
        {upgrade, other + item, 401},
        {upgrade, "useridx=99999&guestidx=guest-a" + item, 404},
        {upgrade, rich.key() + "&type=99999&abp=0&pup=0", 404},
        {enchant, poor.key() + "&type=" + std::to_string(sword) + "&abp=0&pup=0", 404},
        {enchant, rich.key() + "&type=" + std::to_string(sword) + "&abp=0", 400},
        // What the item or the player cannot do.
        {upgrade, rich.key() + "&type=" + std::to_string(cap) + "&abp=0&pup=0", 100, -2},
        {upgrade, poor.key() + poorItem + "&abp=1&pup=0", 100, -3},
        {upgrade, poor.key() + poorItem + "&abp=0&pup=1", 100, -4},
        {upgrade, poor.key() + poorItem + "&abp=0&pup=0", 100, -1},
        {enchant, rich.key() + "&type=" + std::to_string(gloves) + "&abp=0&pup=0", 100, -11},
        {enchant, poor.key() + poorItem + "&abp=0&pup=0", 100, -2},
        {enchant, poor.key() + "&type=" + std::to_string(itemOfType(poor, 6)) + "&abp=0&pup=0", 100, -1},
        // Heroes, HP and ranks carry only the player's number.
        {"/hero_buy.php", poor.number() + "&type=1", 800},
        {"/hero_buy.php", rich.number() + "&type=5", 400},
        {"/hero_buy.php", rich.number(), 400},
        {"/hero_buy.php", "useridx=99999&type=1", 404},
        {"/charge_hp.php", poor.number(), 800},
        {"/charge_hp.php", "useridx=0", 400},
        {"/charge_hp.php", "useridx=99999", 404},
        {"/ranking_simple.php", "useridx=-1", 400},
        {"/ranking_simple.php", "useridx=99999", 404},
        // Skills.
        {"/skill_list_v2.php", rich.number() + "&language=fr&usertype=1&verm=3&vern=0&verb=1&heroidx=0&slotidx=0", 400},
        {"/skill_list_v2.php", rich.number() + "&language=en&usertype=1&verm=3&vern=0&verb=1&heroidx=5&slotidx=0", 400},
        {"/skill_list_v2.php", rich.number() + "&language=en&usertype=1&verm=3&vern=0&verb=1&heroidx=1&slotidx=0", 404},
        {"/skill_list_v2.php", rich.number() + "&language=en&usertype=1&verm=3&vern=0&verb=1&heroidx=0&slotidx=1", 404},
        {"/skill_lvup_v2.php", "useridx=99999" + skills, 404},
        {"/skill_lvup_v2.php", rich.number() + skills + "&pup=2", 400},
        {"/skill_lvup_v2.php", poor.number() + skills + "&pup=1", 840},
        {"/skill_lvup_v2.php", poor.number() + skills, 100, -1},
    };

    const std::string before = dump();
    for (const Case& c : cases)
    {
        const Answer answer = post(c.path, c.body);
        EXPECT_EQ(answer.result(), c.result) << c.path << " " << c.body << " -> " << answer.body;
        if (c.success == 100)
            continue;
        // The item pages put the outcome inside an object named after the action, while the skill
        // page has it at the top of the reply.
        const char* member = c.path == upgrade ? "upgrade" : c.path == enchant ? "enchant" : nullptr;
        const auto& outcome = member ? answer.json[member]["success"] : answer.json["success"];
        EXPECT_EQ(outcome.GetInt(), c.success) << c.path << " " << c.body << " -> " << answer.body;
    }
    // One comparison covers the whole table: it shows that some request wrote to the database, but
    // not which one.
    EXPECT_EQ(dump(), before);
}
