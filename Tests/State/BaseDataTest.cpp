/*
 * Feeds small JSON documents to the base-data readers of UserData and checks what lands in its
 * tables. A reader first compares the document's stamp with the stored one, then writes records by
 * their own index or level and raises a top counter. Tables and stamps persist between reads, so
 * the order of the documents decides the outcome. The file test covers the step before that, the
 * choice between a packaged and a downloaded copy.
 */
#include "StateFixture.h"

#include <climits>

using namespace statetest;

using BaseDataTest = StateTest;

TEST_F(BaseDataTest, TheStampKeepsOlderAndEqualCopiesOut)
{
    UserData& u = user();
    // One record in a fixed place, whose name tells which copy was read last.
    const auto item = [](int stamp, const char* name)
    {
        return json(R"({"itembasetime":)" + std::to_string(stamp) + R"(,"ItemBase":[{"type":0,"level":1,"name":")" +
                    name + R"("}]})");
    };
    u.ReadItemBaseDocument(item(100, "first"));
    EXPECT_EQ(u.itembasetime, 100);
    u.ReadItemBaseDocument(item(100, "same"));
    EXPECT_STREQ(u.itemBase[0][1].name, "first");
    u.ReadItemBaseDocument(item(101, "newer"));
    EXPECT_STREQ(u.itemBase[0][1].name, "newer");
    EXPECT_EQ(u.itemBaseTopLevel[0], 1);

    // Without a stamp: read while none is stored, ignored after.
    u.ReadStageBaseDocument(json(R"({"StageBase":[{"level":3}]})"));
    EXPECT_EQ(u.stageTop, 3);
    EXPECT_EQ(u.stagebasetime, 0);
    // Stores the stamp 7 with no records. An unstamped document was read while 0 was stored, but
    // the next one counts as older than 7 and stageTop stays 3.
    u.ReadStageBaseDocument(json(R"({"stagebasetime":7})"));
    u.ReadStageBaseDocument(json(R"({"StageBase":[{"level":5}]})"));
    EXPECT_EQ(u.stageTop, 3);
}

TEST_F(BaseDataTest, RecordsTakeTheirDefaultsAndSkipBadKeys)
{
    UserData& u = user();
    u.ReadItemBaseDocument(json(R"({"itembasetime":1,"ItemBase":[
        {"type":10,"level":0,"name":"bad"},{"type":3,"level":50,"name":"bad"},{"type":"3","level":7},
        {"type":3,"level":7,"name":")" +
                                std::string(70, 'n') + R"(","prob_success":25,"prob_fail":25.5,
         "prob_largefail":"25","sp_type":2.9,"set_type":-1.5,"sp_max":1e300}]})"));
    const _ItemBaseInfo& item = u.itemBase[3][7];
    EXPECT_EQ(item.type, 3);
    // 70 letters are cut to 63, followed by the terminating zero.
    EXPECT_EQ(std::string(item.name), std::string(63, 'n'));
    // Missing fields don't share one default: atk and def_added_min become -1, atk_added_min 0.
    EXPECT_EQ(item.atk, -1);
    EXPECT_EQ(item.atk_added_min, 0);
    EXPECT_EQ(item.def_added_min, -1);
    EXPECT_EQ(item.subicon, -1);
    EXPECT_FLOAT_EQ(item.prob_success, 25);
    EXPECT_FLOAT_EQ(item.prob_fail, 25.5);
    // A number written as text isn't converted, so "25" leaves 0.
    EXPECT_FLOAT_EQ(item.prob_largefail, 0);
    // Fractions are cut toward zero: 2.9 gives 2 and -1.5 gives -1, not -2.
    EXPECT_EQ(item.sp_type[0], 2);
    EXPECT_EQ(item.set_type[0], -1);
    // 1e300 is beyond a float, whose largest finite value is about 3.4e38, so just a lower bound
    // is checked.
    EXPECT_GT(item.sp_max[0], 1e38f);
    EXPECT_EQ(u.itemBase[0][0].name[0], '\0');
    // The rejected level 50 doesn't raise the counter.
    EXPECT_EQ(u.itemBaseTopLevel[3], 7);

    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":1,
        "FieldBase":[{"index":0},{"index":2}],
        "Territory":[{"index":1,"closed":"9,4,5,6","hp":500},{"index":2,"closed":"x,1,2,3,4,5,6,7","icon":99},
                     {"index":3,"closed":"0,,7, 8,-2,abc"}],
        "Scripts":[{"index":4,"lines":"0,12,13"}]})"));
    // The first piece of the text isn't stored: "9,4,5,6" gives 4, 5, 6, and -1 fills the six
    // places. In the next list the seventh number is dropped. In the third the empty piece
    // vanishes, the blank before 8 does no harm and "abc" reads as 0.
    const int closed1[] = {4, 5, 6, -1, -1, -1};
    const int closed2[] = {1, 2, 3, 4, 5, 6};
    const int closed3[] = {7, 8, -2, 0, -1, -1};
    EXPECT_TRUE(std::ranges::equal(u.territories[1].closed, closed1));
    EXPECT_TRUE(std::ranges::equal(u.territories[2].closed, closed2));
    EXPECT_TRUE(std::ranges::equal(u.territories[3].closed, closed3));
    // The current hit points start at the hp given, 500; without one they are -1.
    EXPECT_EQ(u.territories[1].nowHP, 500);
    EXPECT_EQ(u.territories[1].hp_recovermin, 5);
    EXPECT_EQ(u.territories[2].owner, 1);
    EXPECT_EQ(u.territories[3].nowHP, -1);
    EXPECT_EQ(u.fieldScripts[4].lines[0], 12);
    EXPECT_EQ(u.fieldScripts[4].lines[1], 13);
    EXPECT_EQ(u.fieldScripts[4].lines[2], -1);
    EXPECT_EQ(u.fieldScripts[4].lines[19], -1);
    EXPECT_EQ(u.fields[0].locked, 0);
    EXPECT_EQ(u.fields[2].locked, 1);
    EXPECT_EQ(u.fields[2].cooltime, 60);

    // Reading the field document again locks the fields the user document had opened.
    u.fields[2].locked = 0;
    // The stamp has to rise to 2, or the document would be skipped and the field would stay open.
    u.ReadFieldBaseDocument(json(R"({"fieldbasetime":2,"FieldBase":[{"index":2}]})"));
    EXPECT_EQ(u.fields[2].locked, 1);
}

TEST_F(BaseDataTest, CountersNeverGoDownSoOlderRecordsStayReadable)
{
    UserData& u = user();
    const auto dungeons = [](int stamp, int last)
    {
        std::string list;
        for (int k = 0; k <= last; ++k)
            list += (k ? "," : "") + std::string(R"({"index":)") + std::to_string(k) + R"(,"name":"v)" +
                    std::to_string(stamp) + "\"}";
        return json(R"({"dungeonbasetime":)" + std::to_string(stamp) + R"(,"DungeonBase":[)" + list + "]}");
    };
    u.ReadDungeonBaseDocument(dungeons(1, 40));
    u.ReadDungeonBaseDocument(dungeons(2, 30));
    // The shorter list rewrites 0 to 30 and leaves 31 to 40 as they were, so the top stays at 40
    // and record 35 still reads v1.
    EXPECT_EQ(u.dungeonTop, 40);
    EXPECT_STREQ(u.dungeons[30].name, "v2");
    EXPECT_STREQ(u.dungeons[35].name, "v1");
    EXPECT_EQ(u.dungeons[35].type, 1);
}

TEST_F(BaseDataTest, ADownloadedCopyHidesThePackagedOneEvenWhenBroken)
{
    writeFile(resources() / "Json/dungeon_list.json",
              R"({"dungeonbasetime":5,"DungeonBase":[{"index":1,"name":"Packaged"}]})");
    writeFile(resources() / "Json/stage_list.json", R"({"stagebasetime":5,"StageBase":[{"level":1,"name":"Old"}]})");
    writeFile(writable() / "stage_list.json", R"({"stagebasetime":6,"StageBase":[{"level":1,"name":"Downloaded"}]})");
    writeFile(writable() / "dungeon_list.json", "<html>502</html>");
    // The files must be in place before this call, which creates the instance that loads them.
    UserData& u = user();
    EXPECT_STREQ(u.stages[1].name, "Downloaded");
    // The unreadable download wins over the valid packaged list: there is no way back to stamp 5,
    // and the table stays empty.
    EXPECT_EQ(u.dungeonbasetime, 0);
    EXPECT_EQ(u.dungeons[1].name[0], '\0');

    // Also at the next start.
    UserData::discardInstance();
    EXPECT_EQ(UserData::getInstance().dungeonbasetime, 0);
}

TEST_F(BaseDataTest, NoDocumentCrashesAReader)
{
    UserData& u = user();
    const char* hostile[] = {
        "[1,2]",
        "7",
        R"("text")",
        R"({"itembasetime":"soon","ItemBase":{"type":1},"StageBase":[[1]],"Territory":[{"index":1,"closed":7}]})",
        R"({"ItemBase":[{"type":1,"level":1,"name":7,"sp_type":1e300,"set_type":-1e300,"prob_fail":true}],
            "Scripts":[{"index":1,"lines":",,,,"}],"DungeonEnemy":[{"index":1023}],"HeroBase":[{"type":4,"extra":[]}]})",
    };
    // The documents go through all four readers, including those whose sections they lack. None
    // stores a stamp, so the later ones are still read.
    for (const char* text : hostile)
    {
        const auto document = json(text);
        EXPECT_TRUE(u.ReadItemBaseDocument(document));
        EXPECT_TRUE(u.ReadStageBaseDocument(document));
        EXPECT_TRUE(u.ReadFieldBaseDocument(document));
        EXPECT_TRUE(u.ReadDungeonBaseDocument(document));
    }
    // Values too large for an int are held at its limits; a plain cast of such a double is
    // undefined in C++.
    EXPECT_EQ(u.itemBase[1][1].sp_type[0], INT_MAX);
    EXPECT_EQ(u.itemBase[1][1].set_type[0], INT_MIN);
    EXPECT_EQ(u.fieldScripts[1].lines[0], -1);
    EXPECT_EQ(u.mobTop, 1023);
}
