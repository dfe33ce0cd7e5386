/*
 * Feeds server replies to ReadUserDocument and checks which parts of the game state change. Most
 * replies go through read(), which wraps a list of members in a user object, parses it and hands
 * it over in full or header only. One state takes several replies within a test, so many checks
 * rest on what an earlier reply or a direct write left behind. Lists come in two kinds: items and
 * heroes fill slots in order of arrival, while territories, dungeons and stages are addressed by a
 * key, some of them against tables that must be loaded first.
 */
#include "StateFixture.h"

using namespace statetest;

class UserDocumentTest : public StateTest
{
protected:
    // Reads {"UserData": <members>} in full.
    bool read(std::string_view members, bool headerOnly = false)
    {
        // The members are given without braces, so an empty string makes an empty user object.
        // json() records a failure for text that does not parse but still returns, so the reader
        // runs in either case.
        return user().ReadUserDocument(json("{\"UserData\":{" + std::string(members) + "}}"), headerOnly);
    }
};

TEST_F(UserDocumentTest, WithoutAUserObjectNothingChanges)
{
    UserData& u = user();
    // The offset and both flags are moved off their defaults, because these are what a reply with
    // a user object resets even when it is empty. A reset made before the check for that object
    // would show here.
    u.setTime(u.getTime() + 500);
    u.notice = u.unreadMessage = true;
    for (const char* text : {R"({"result":100})", R"({"UserData":[1]})", R"({"UserData":"x"})", "[1,2]", "7"})
    {
        EXPECT_FALSE(u.ReadUserDocument(json(text), false)) << text;
        EXPECT_EQ(u.serverTimeOffset(), 500);
        EXPECT_TRUE(u.notice && u.unreadMessage);
    }
}

TEST_F(UserDocumentTest, AnEmptyUserObjectResetsOnlyTheMembersWithDefaults)
{
    UserData& u = user();
    u.setTime(u.getTime() + 500);
    u.notice = u.unreadMessage = true;
    u.coin = 77;
    // The clock never reads 5 here, so the later match with the device time proves that a missing
    // hpChangedTime was filled in. coin has no such default and keeps its 77.
    u.hpChangedTime = 5;
    clock.advance(3);
    EXPECT_TRUE(read(""));
    EXPECT_EQ(u.serverTimeOffset(), 0);
    EXPECT_FALSE(u.notice);
    EXPECT_FALSE(u.unreadMessage);
    EXPECT_EQ(u.hpChangedTime, UserData::deviceTime());
    EXPECT_EQ(u.coin, 77);
}

TEST_F(UserDocumentTest, HeaderOnlyStopsOnceThePlayerIsKnown)
{
    UserData& u = user();
    EXPECT_TRUE(read(R"("useridx":7,"coin":5)", true));
    EXPECT_EQ(u.useridx, 7);
    EXPECT_EQ(u.coin, 0);

    // With no player known and no useridx in the reply, the header is not enough, so the reader
    // goes on through the whole object and takes the coin despite the header-only request.
    u.useridx = -1;
    EXPECT_TRUE(read(R"("coin":5)", true));
    EXPECT_EQ(u.coin, 5);
}

TEST_F(UserDocumentTest, MembersCountOnlyWithTheirType)
{
    UserData& u = user();
    // A row sets its target to `before`, reads `members` and expects `after`. The flags take
    // `before` as zero or non-zero, and the lambdas widen each field to 64 bits so that one table
    // can serve them all.
    struct Case
    {
        const char* members;
        std::function<int64_t(UserData&)> field;
        int64_t before;
        int64_t after;
    };
    const auto coin = [](UserData& d) -> int64_t { return d.coin; };
    const auto hp = [](UserData& d) -> int64_t { return d.nowHP; };
    const auto week = [](UserData& d) -> int64_t { return d.weekEnable; };
    const auto guildOn = [](UserData& d) -> int64_t { return d.guildenable; };
    const auto notice = [](UserData& d) -> int64_t { return d.notice; };
    const auto name = [](UserData& d) -> int64_t { return d.username == "New" ? 1 : 0; };
    const auto ruby = [](UserData& d) -> int64_t { return d.ruby; };
    // Integer members want a whole number that fits: 12.0 is a fraction to the parser, and
    // 4294967296 is 2^32, one past 32 bits. Ruby's 4294967301 is 2^32 + 5 and so leaves 5. The
    // flags differ: weekEnable takes any positive number, guildenable only 1, and for notice a 0
    // changes nothing while a text clears it. A username counts from version 5 on.
    const Case cases[] = {
        {R"("coin":3000000000)", coin, 0, 3'000'000'000}, // stored whole, above the screens' clamp
        {R"("coin":12.5)", coin, 4, 4},
        {R"("coin":"9")", coin, 4, 4},
        {R"("nowHP":12.0)", hp, 3, 3},
        {R"("nowHP":12)", hp, 3, 12},
        {R"("nowHP":4294967296)", hp, 3, 3},
        {R"("ruby":4294967301)", ruby, 0, 5}, // a time keeps its low 32 bits
        {R"("weekEnable":3)", week, 0, 1},
        {R"("weekEnable":-1)", week, 1, 0},
        {R"("weekEnable":true)", week, 0, 0},
        {R"("guildenable":2)", guildOn, 1, 0},
        {R"("guildenable":1)", guildOn, 0, 1},
        {R"("notice":true)", notice, 0, 1},
        {R"("notice":false)", notice, 1, 0},
        {R"("notice":5)", notice, 0, 1},
        {R"("notice":0)", notice, 1, 1},
        {R"("notice":"yes")", notice, 1, 0},
        {R"("version":4,"username":"New")", name, 0, 0},
        {R"("version":5,"username":"New")", name, 0, 1},
    };
    for (const Case& c : cases)
    {
        // The rows share one state, so each target is set again before the read; otherwise a row
        // could pass on its predecessor's result.
        u.coin = c.before;
        u.nowHP = static_cast<int>(c.before);
        u.weekEnable = u.guildenable = u.notice = c.before != 0;
        u.username = "Old";
        u.ruby = 0;
        EXPECT_TRUE(read(c.members));
        EXPECT_EQ(c.field(u), c.after) << c.members;
    }
}

TEST_F(UserDocumentTest, TheRouletteStaysOffForSomeBuildsUntilItsDate)
{
    UserData& u = user();
    // The comparison is strict: client 2 is still off at 1435827600 and on one second later, while
    // client 1 is on at that same moment.
    const struct
    {
        int client;
        int now;
        bool enabled;
    } cases[] = {
        {2, 1435827600, false},  {2, 1435827601, true}, {22, 1435827000, false},
        {99, 1435827600, false}, {1, 1435827600, true},
    };
    for (const auto& c : cases)
    {
        host->client = c.client;
        EXPECT_TRUE(read(R"("rouletteenable":1,"nowtime":)" + std::to_string(c.now)));
        EXPECT_EQ(u.rouletteenable, c.enabled) << c.client << " at " << c.now;
    }
    // Without the member the rule still applies to what was held.
    host->client = 2;
    u.rouletteenable = true;
    EXPECT_TRUE(read(R"("nowtime":1435827000)"));
    EXPECT_FALSE(u.rouletteenable);
}

TEST_F(UserDocumentTest, ChangeDatesRaiseTheRefreshFlagsOfNewerTables)
{
    UserData& u = user();
    // A table is refreshed only when the server's date is greater than the one held: item 100
    // against 100 stays down, and 101 raises it later. The dungeon date \"51\" is newer than 50
    // but comes as text, so it does not count.
    u.itembasetime = 100;
    u.dungeonbasetime = 50;
    EXPECT_TRUE(read(R"("item_change_date":100,"stage_change_date":1,"dun_change_date":"51")"));
    EXPECT_FALSE(u.refreshBaseData[kBaseItem]);
    EXPECT_TRUE(u.refreshBaseData[kBaseStage]);
    EXPECT_FALSE(u.refreshBaseData[kBaseField]);
    EXPECT_FALSE(u.refreshBaseData[kBaseDungeon]);
    EXPECT_TRUE(read(R"("item_change_date":101)"));
    EXPECT_TRUE(u.refreshBaseData[kBaseItem]);
    EXPECT_TRUE(u.refreshBaseData[kBaseStage]); // only the login download clears them
}

TEST_F(UserDocumentTest, ItemsAndHeroesFillSlotsInArrivalOrder)
{
    UserData& u = user();
    // Refused entries use up no slot. Type 12, the plain string and level 50 are dropped, so the
    // axe lands in slot 0 and the type 5 item in slot 1, without an index of its own.
    EXPECT_TRUE(read(R"("Items":[{"type":12,"level":1,"index":50},{"type":2,"level":3,"index":51,"name":"Axe",
                         "special_value":2.5},"not an object",{"type":4,"level":50},{"type":5,"level":0}])"));
    EXPECT_EQ(u.items[0].index, 51);
    EXPECT_EQ(u.items[0].type, 2);
    EXPECT_STREQ(u.items[0].name, "Axe");
    EXPECT_FLOAT_EQ(u.items[0].special_value[0], 2.5f);
    EXPECT_EQ(u.items[1].type, 5);
    EXPECT_EQ(u.items[1].index, -1);
    EXPECT_EQ(u.items[2].type, 2); // untouched: slot 2 shows its start item

    std::string many;
    // Entry i has index 1000 + i. Slot 255 holding 1255 shows that a new list starts again at slot
    // 0; appended after the two items above, it would hold 1253.
    for (int i = 0; i < 300; ++i)
        many += (i ? "," : "") + std::string(R"({"type":1,"level":1,"index":)") + std::to_string(1000 + i) + "}";
    EXPECT_TRUE(read(R"("Items":[)" + many + "]"));
    EXPECT_EQ(u.items[255].index, 1255);

    const std::string heroes = R"("Heroes":[{"index":4,"type":1,"skill2_name":"불꽃","skill2_prob":30,"item3":51},
                                             {"index":-1},{"index":5},{"index":6,"hpChangedTime":77}])";
    u.setTime(5000);
    // nowtime has to be in both replies: without it the offset falls back to 0 and a hero's
    // missing hpChangedTime would no longer be 5000. Reading the list twice shows that heroes are
    // counted anew, and the one with index -1 takes no slot, which leaves 3.
    EXPECT_TRUE(read(R"("nowtime":5000,)" + heroes));
    EXPECT_TRUE(read(R"("nowtime":5000,)" + heroes));
    EXPECT_EQ(u.heroCount, 3);
    EXPECT_EQ(u.heroes[0].index, 4);
    EXPECT_EQ(u.heroes[0].skillName[1], "불꽃");
    EXPECT_EQ(u.heroes[0].skill[1].prob, 30);
    EXPECT_EQ(u.heroes[0].item3, 51);
    EXPECT_EQ(u.heroes[0].item4, -1);
    EXPECT_EQ(u.heroes[0].hpChangedTime, 5000); // missing: the server clock
    EXPECT_EQ(u.heroes[1].index, 5);
    EXPECT_EQ(u.heroes[2].hpChangedTime, 77);
    EXPECT_EQ(u.heroes[3].index, -1);
}

TEST_F(UserDocumentTest, KeyedListsWriteOnlyTheirSlots)
{
    UserData& u = user();
    u.ReadFieldBaseDocument(
        json(R"({"fieldbasetime":1,"Territory":[{"index":1,"hp":500},{"index":2,"icon":99,"hp":9}]})"));
    u.ReadDungeonBaseDocument(json(R"({"dungeonbasetime":1,"DungeonBase":[{"index":1},{"index":2},{"index":3},
                                       {"index":4},{"index":5}]})"));
    // All six are shown at first, so that the reset made by the dungeon list is visible: only
    // dungeon 2, which the reply names again, stays on among 1 to 5.
    for (int k = 0; k <= 5; ++k)
        u.dungeons[k].show_enabled = 1;

    EXPECT_TRUE(read(R"("Territory":[{"index":1,"nowHP":800,"owner":12},{"index":2,"owner":0},{"index":100,"owner":3}],
                        "Dungeon":[{"index":2,"show_enabled":1,"progress":4}],
                        "DungeonEnemy":[{"dungeonIndex":512,"nowHP":5},{"dungeonIndex":3,"nowHP":70,"maxHP":90,
                                         "atkdelay":2}],
                        "Stages":[{"level":20,"cleared":5},{"level":2,"cleared":6}],
                        "installed":[{"appidx":4,"installed":1},{"appidx":10,"installed":1},{"appidx":1}])"));
    // The reply says 800, but the table gives this territory 500 hit points, and that is the
    // ceiling. owner is not stored as sent either: 12 becomes 0 here, and the 0 sent for territory
    // 2 becomes 1.
    EXPECT_EQ(u.territories[1].nowHP, 500);
    EXPECT_EQ(u.territories[1].owner, 0);
    EXPECT_EQ(u.territories[2].owner, 1);
    for (const int k : {1, 3, 4, 5})
        EXPECT_EQ(u.dungeons[k].show_enabled, 0) << k;
    EXPECT_EQ(u.dungeons[0].show_enabled, 1); // dungeon 0 is never hidden by the reset
    EXPECT_EQ(u.dungeons[2].show_enabled, 1);
    EXPECT_EQ(u.dungeons[2].progress, 4);
    EXPECT_EQ(u.dungeons[2].nameColorR, -1);
    EXPECT_EQ(u.dungeonMobs[3].maxHP, 90);
    // The reply writes a whole number, which a fractional member accepts too.
    EXPECT_FLOAT_EQ(u.dungeonMobs[3].atkdelay, 2);
    EXPECT_EQ(u.stages[2].cleared, 6);
    EXPECT_EQ(u.installed[4], 1);
    EXPECT_EQ(u.installed[1], 0);
}

TEST_F(UserDocumentTest, ShopOffersChangeTheirPackUntilTheyRunOut)
{
    UserData& u = user();
    const int now = 1'800'000'000;
    // The price picks the pack: 30000 belongs to pack 2. The offer replaces its count and texts,
    // but the price text stays as it was.
    EXPECT_TRUE(read(R"("nowtime":)" + std::to_string(now) + R"(,"ShopItem":[{"price":30000,"limitTime":)" +
                     std::to_string(now + 3600) +
                     R"(,"nCount":5000000,"szCount":"5,000,000 G","nABPotionAdded":10,"colorR":1}])"));
    EXPECT_EQ(u.priceTags[2].nCount, 5'000'000);
    EXPECT_EQ(u.priceTags[2].szCount, "5,000,000 G");
    EXPECT_EQ(u.priceTags[2].nABPotionAdded, 10);
    EXPECT_EQ(u.priceTags[2].limitTime, now + 3600);
    EXPECT_EQ(u.priceTags[2].priceText[0], "$ 27.99");

    // An offer whose limitTime equals the server's time is already over, so the pack returns to
    // its usual 4,000,000. Price 123 belongs to no pack, so its count of 1 must appear nowhere.
    EXPECT_TRUE(read(R"("nowtime":)" + std::to_string(now) +
                     R"(,"ShopItem":[{"price":123,"nCount":1},{"price":30000,"limitTime":)" + std::to_string(now) +
                     "}]"));
    EXPECT_EQ(u.priceTags[2].nCount, 4'000'000);
    EXPECT_EQ(u.priceTags[2].limitTime, 0);
    for (const _PriceTag& tag : u.priceTags)
        EXPECT_NE(tag.nCount, 1);
}

TEST_F(UserDocumentTest, NoDocumentCrashesTheReader)
{
    UserData& u = user();
    // Every member of the wrong type, and arrays of the wrong things.
    const char* hostile[] = {
        R"({"UserData":{"Items":{"type":1},"Heroes":7,"Dungeon":"x","ShopItem":[[[]]],"installed":[null],
                         "Territory":[{"index":1.5}],"nowtime":"soon","unidx":5,"untype":1,"unvalue":2,
                         "unname":["x"],"gate_piece_1":{},"activeHero1":[],"version":"9"}})",
        R"({"UserData":{"Heroes":[{"index":1,"skill1_name":5,"skill1_type":"a","item1":1e99}],"coin":-1e300}})",
        R"({"UserData":{"Items":[{"type":1,"level":1,"name":{"a":1},"special_value":3000000000}]}})",
    };
    for (const char* text : hostile)
        EXPECT_TRUE(u.ReadUserDocument(json(text), false)) << text;
    // Only the second text has a Heroes array. The third has none and leaves the count alone.
    EXPECT_EQ(u.heroCount, 1);
    EXPECT_EQ(u.items[0].special_value[0], 0); // a number that is neither a fraction nor a 32-bit integer

    // A server time past 2038 keeps its low 32 bits, as every time does, and the game's clock wraps with it.
    EXPECT_TRUE(u.ReadUserDocument(json(R"({"UserData":{"nowtime":3534451200}})"), false));
    // As a signed 32-bit value this is 3534451200 - 4294967296 = -760516096.
    EXPECT_EQ(u.getTime(), static_cast<int>(3534451200u));

    // Deep and large documents are refused before any reader sees them.
    rapidjson::Document deep;
    EXPECT_FALSE(protocol::parseJson(std::string(100'000, '[') + std::string(100'000, ']'), deep));
    // The document of the refused text holds no user object, so passing it on is refused as well
    // instead of failing.
    EXPECT_FALSE(u.ReadUserDocument(deep, false));
}
