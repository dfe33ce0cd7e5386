/*
 * Exercises the player's game state through its public members and calls: start values,
 * range-tested getters, language choice, coin limits, grade names and the two clocks behind the
 * cooldowns. Each test gets a fresh state, which loads its files at the first call of user(), so a
 * file or host value that must count at the start is set before that call. Tables reach the state
 * as JSON written in the test, and time moves only when the test sets or advances the stepped
 * clock.
 */
#include "Classes/State/Text.h"
#include "StateFixture.h"

using namespace statetest;

using UserDataTest = StateTest;

TEST_F(UserDataTest, StartsWithTheStartValuesAndOneLevelZeroItemOfEachType)
{
    writeFile(resources() / "Json/itembase_list.json",
              R"({"itembasetime":10,"ItemBase":[{"type":3,"level":0,"name":"Iron Ring","namekr":"철 반지","icon":31,
                  "subicon":2,"atk":4,"def":5,"spd":6,"luk":7,"hp":8}]})");
    host->account.clear(); // not signed in to the games service
    UserData& u = user();
    EXPECT_EQ(u.useridx, -1);
    EXPECT_EQ(u.userId, "EMPTY");
    EXPECT_EQ(u.guestKey, host->guest);
    EXPECT_TRUE(u.push_enable);
    EXPECT_TRUE(u.finished);
    EXPECT_FALSE(u.failed);
    EXPECT_EQ(u.guildprice, 100000);
    EXPECT_EQ(u.activeHero[4], -1);
    for (const _HeroData& hero : u.heroes)
    {
        ASSERT_EQ(hero.nowHP, 1000);
        ASSERT_EQ(hero.index, -1);
        ASSERT_EQ(hero.item6, -1);
    }
    // A start item sits in the slot of its own type, so slot 3 takes its texts and values from the
    // one table entry. Its index stays -1, and slot 12, for which the table has no entry, still
    // gets its type.
    const _ItemData& ring = u.items[3];
    EXPECT_EQ(ring.index, -1);
    EXPECT_EQ(ring.type, 3);
    EXPECT_STREQ(ring.namekr, "철 반지");
    EXPECT_EQ(ring.icon, 31);
    EXPECT_EQ(ring.hp, 8);
    EXPECT_EQ(ring.special_type[2], -1);
    EXPECT_EQ(u.items[12].subicon, -1);
    EXPECT_EQ(u.items[12].type, 12);

    EXPECT_EQ(u.priceTags[2].nABPotion, 60);
    EXPECT_EQ(u.priceTags[1].priceText[1], "3,300원 ");
    // The price is spoiled first, so that the 0 read afterwards can only come from the reset.
    u.priceTags[7].price = 77;
    u.ResetPriceData(7);
    EXPECT_EQ(u.priceTags[7].szCount, "0 G");
    EXPECT_EQ(u.priceTags[7].price, 0);
    EXPECT_EQ(u.priceTags[7].colorG, 255);
    u.ResetPriceData(10); // refused, and harmless
}

TEST_F(UserDataTest, GettersTestTheirRangeAndTheHighestIndexLoaded)
{
    UserData& u = user();
    EXPECT_NE(u.GetStageBaseInfo(0), nullptr);
    EXPECT_EQ(u.GetStageBaseInfo(1), nullptr);
    // Types run from 0 to 9 and levels from 0 to 49: (9, 49) is still answered, and each refused
    // pair below breaks one limit by one.
    EXPECT_NE(u.GetItemBaseInfo(9, 49), nullptr);
    for (const auto& [type, itemLevel] : {std::pair{10, 0}, {0, 50}, {-1, 0}, {0, -1}})
        EXPECT_EQ(u.GetItemBaseInfo(type, itemLevel), nullptr) << type << "," << itemLevel;

    // The highest index read, 7, becomes territoryTop. GetTerritoryBaseByIndex wants the field and
    // the index to match, while GetTerritoryBaseInfo counts within a field from 0: field 1 owns 3
    // and 7, so position 1 is territory 7 and position 2 is null.
    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":1,"Territory":[{"index":3,"field_id":1},{"index":5,"field_id":2},
                                     {"index":7,"field_id":1}]})"));
    EXPECT_EQ(u.territoryTop, 7);
    EXPECT_EQ(u.GetTerritoryBaseByIndex(2, 5), &u.territories[5]);
    EXPECT_EQ(u.GetTerritoryBaseByIndex(3, 5), nullptr);
    EXPECT_EQ(u.GetTerritoryBaseInfo(1, 0), &u.territories[3]);
    EXPECT_EQ(u.GetTerritoryBaseInfo(1, 1), &u.territories[7]);
    EXPECT_EQ(u.GetTerritoryBaseInfo(1, 2), nullptr);
    EXPECT_EQ(u.GetTerritoryBaseInfo(1, -1), nullptr);
    // Slot 7 is still filled, but lowering the top to 6 hides it from both getters.
    u.territoryTop = 6;
    EXPECT_EQ(u.GetTerritoryBaseInfo(1, 1), nullptr);
    EXPECT_EQ(u.GetTerritoryBaseByIndex(1, 7), nullptr);

    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":2,"ScriptLines":[{"line":200,"text":"hi"}]})"));
    ASSERT_NE(u.GetScriptLines(200), nullptr);
    EXPECT_STREQ(u.GetScriptLines(200)->text, "hi");
    EXPECT_EQ(u.GetScriptLines(201), nullptr);
    EXPECT_EQ(u.GetScriptLines(256), nullptr);
    EXPECT_EQ(u.GetFieldScript(1), nullptr);
}

TEST_F(UserDataTest, LanguageFollowsTheClientTypeAndForTypeZeroTheDevice)
{
    // Called for its effect: the state must exist before the static calls below.
    user();
    // For the client types other than 0, the device language is the opposite of the expected
    // result, so a reader that wrongly asked the device would fail. For type 0 the device decides,
    // and an unlisted language such as 5 falls back to 0.
    const struct
    {
        int client;
        int device;
        int language;
    } cases[] = {
        {31, 8, 0}, {39, 8, 0}, {30, 0, 8}, {40, 0, 8}, {1, 0, 8}, {-3, 0, 8}, {0, 8, 8}, {0, 0, 0}, {0, 5, 0},
    };
    constexpr Text kGreeting{"안녕", "Hello"};
    for (const auto& c : cases)
    {
        host->client = c.client;
        host->language = c.device;
        EXPECT_EQ(UserData::getCurrentLanguage(), c.language) << c.client << "/" << c.device;
        EXPECT_STREQ(kGreeting.get(), c.language == 8 ? "안녕" : "Hello");
    }
}

TEST_F(UserDataTest, CoinClampAndGradeNames)
{
    UserData& u = user();
    const std::pair<int64_t, int64_t> coins[] = {
        {-5, 0}, {2'000'000'001, 2'000'000'000}, {2'000'000'000, 2'000'000'000}, {1234, 1234}};
    for (const auto& [given, stored] : coins)
    {
        u.SetCoin(given);
        EXPECT_EQ(u.coin, stored) << given;
    }
    // The last row left 1234, so spending 5000 stops at 0 instead of going negative. The sum added
    // next is above the 32-bit range and stops at the upper limit.
    EXPECT_EQ(u.UseCoin(5000), 0);
    EXPECT_EQ(u.AddCoin(3'000'000'000), 2'000'000'000);

    // Grades past either end take the nearest name: 0 reads like 1, and 17 like 16.
    const struct
    {
        int grade;
        const char* korean;
        const char* english;
    } grades[] = {
        {0, "평민", "Commons"},     {1, "평민", "Commons"},  {2, "하급귀족", "Low noble"},
        {12, "대공", "Grand duke"}, {16, "황제", "Emperor"}, {17, "황제", "Emperor"},
    };
    for (const auto& g : grades)
    {
        host->client = 1;
        EXPECT_EQ(u.getGradeName(g.grade), g.korean) << g.grade;
        host->client = 31;
        EXPECT_EQ(u.getGradeName(g.grade), g.english) << g.grade;
    }
}

TEST_F(UserDataTest, ServerClockAndCooldowns)
{
    UserData& u = user();
    // With the device at 900 and the server at 1000 the state keeps an offset of 100, so ten
    // seconds later the two clocks read 1010 and 910.
    clock.setWall(900);
    EXPECT_EQ(u.setTime(1000), 1000);
    EXPECT_EQ(u.getTime(), 1000);
    clock.advance(10);
    EXPECT_EQ(u.getTime(), 1010);
    EXPECT_EQ(UserData::deviceTime(), 910);

    // The field cooldown runs on the server clock, the dungeon cooldown on the device clock.
    u.battletimefield = 1030;
    EXPECT_EQ(u.getRemainBattleTimeField(), 20);
    u.battletime = 930;
    EXPECT_EQ(u.getRemainBattleTime(), 20);

    // No field follows 9, so the call is refused and the cooldown stays. Once field 3 is loaded,
    // the same call from field 2 succeeds and clears the cooldown, yet leaves fieldidx at 2.
    u.fieldidx = 9;
    EXPECT_FALSE(u.goNextField());
    EXPECT_EQ(u.battletimefield, 1030);
    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":5,"FieldBase":[{"index":3}]})"));
    u.fieldidx = 2;
    EXPECT_TRUE(u.goNextField());
    EXPECT_EQ(u.battletimefield, 0);
    EXPECT_EQ(u.fieldidx, 2);

    // A battle on a field waits the field's cooldown plus the territory's, never under five seconds, and is saved.
    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":6,"FieldBase":[{"index":0,"cooltime":2},{"index":1,"cooltime":40}],
        "Territory":[{"index":0,"field_id":1},{"index":4,"field_id":1,"cooltime_added":15}]})"));
    // Field 1 gives 40 + 15 = 55 with territory 4 and 40 with territory 0. Field 0 has only 2 and
    // is raised to 5, and field 9, which is not loaded, gets the bare minimum of 5.
    const struct
    {
        int field, territory, cooldown;
    } battles[] = {{1, 4, 55}, {1, 0, 40}, {0, 0, 5}, {9, 4, 5}};
    for (const auto& b : battles)
    {
        u.fieldidx = b.field;
        EXPECT_EQ(u.setBattleTimeField(b.territory), b.cooldown) << b.field << "/" << b.territory;
        EXPECT_EQ(u.getRemainBattleTimeField(), b.cooldown);
    }
    EXPECT_EQ(u.fields[1].battleCount, 2);
    EXPECT_EQ(u.fields[0].battleCount, 1);
    EXPECT_EQ(u.savedtime, UserData::deviceTime());

    // A slow party waits up to two minutes longer; a cooldown already shorter is kept.
    const std::pair<int, int> waits[] = {{0, 300}, {5, 300}, {250, 240}, {500, 180}, {501, 180}};
    // The wait falls from 300 seconds at speed 0 to 180 at 500 and stays there. It is not an exact
    // straight line: that would give 298.8 at speed 5, where the full 300 is expected.
    for (const auto& [speed, wait] : waits)
    {
        u.cacheBaseSpd = speed;
        u.battletime = 0;
        u.addBattleCount(1);
        EXPECT_EQ(u.getRemainBattleTime(), wait) << speed;
        // At device time 910 this leaves 40 seconds, less than any wait in the table, so the call
        // must not lengthen it.
        u.battletime = 950;
        u.addBattleCount(0);
        EXPECT_EQ(u.battletime, 950);
    }
}
