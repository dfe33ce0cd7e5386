// The union panel's texts and the reading of the list reply, as plain values.

#include "Classes/union/UnionRules.h"
#include "Protocol/Json.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

namespace
{
// Checks the union's text and reading functions as plain calls, with no scene and no server. The
// text tests walk tables of cases and call the function twice for each, once for Korean and once
// for English. The reading tests parse literal JSON and look at the fields that come out,
// including those the reply leaves out or gives in the wrong type. The present is this fixed
// number, passed in or used to build the end times, so no result depends on the clock.
constexpr int kNow = 1'800'000'000;

// A text that does not parse marks the test as failed but does not stop it, since EXPECT only
// records; the document is returned either way.
rapidjson::Document parse(const char* text)
{
    rapidjson::Document document;
    EXPECT_TRUE(protocol::parseJson(text, document));
    return document;
}

// A larger unit starts one second past its boundary: 60 is still seconds and 61 is 1 minute, 3600
// is 60 minutes and 3601 is 1 hour. The remainder is dropped, so 7300 gives 2 hours. The blanks
// around the texts are part of what is compared.
TEST(UnionTexts, RemainingTimeOfABuff)
{
    const struct
    {
        int seconds;
        const char* korean;
        const char* english;
    } cases[] = {
        {3601, "1시간 ", "1hours "},   {3600, "60분 ", "60minute "}, {61, "1분 ", "1minute "},
        {60, " 60초 ", " 60seconds "}, {1, " 1초 ", " 1seconds "},   {7300, "2시간 ", "2hours "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UnionBuffRemainingText(c.seconds, true), c.korean) << c.seconds;
        EXPECT_EQ(UnionBuffRemainingText(c.seconds, false), c.english) << c.seconds;
    }
}

TEST(UnionTexts, BuffTicker)
{
    using Buffs = std::array<UnionBuffSlot, kUnionBuffSlots>;
    Buffs none{};
    Buffs ended{};
    ended[0] = {kNow, 1, 10}; // ends now: no longer running
    Buffs two{};
    // Slots left at zero have an end time in the past and are skipped. The running ones are joined
    // with " / ": 61 seconds show as 1 minute, 7200 as 2 hours.
    two[2] = {kNow + 61, 3, 5};
    two[5] = {kNow + 7200, 6, 20};
    Buffs strange{};
    // Slot 0 ends after slot 1 and still comes first, so the order is that of the slots, not of
    // the end times.
    strange[0] = {kNow + 60, 0, 5};
    strange[1] = {kNow + 30, 8, 5};
    Buffs far{};
    // The latest end time an int can hold: 2147483647 - 1800000000 = 347483647 seconds, which is
    // 96523 whole hours.
    far[4] = {INT32_MAX, 5, 30};

    const struct
    {
        const char* name;
        Buffs buffs;
        const char* korean;
        const char* english;
    } cases[] = {
        {"none", none, "연맹 버프가 없습니다.", "No Guild Buff."},
        {"ended", ended, "연맹 버프가 없습니다.", "No Guild Buff."},
        {"two", two, "민첩 +5% : 1분  / Gold +20% : 2시간 ", "Agi +5% : 1minute  / Golds +20% : 2hours "},
        // An unknown type has no effect text; its remaining time still shows.
        {"strange types", strange, " :  60초  /  :  30초 ", " :  60seconds  /  :  30seconds "},
        {"far ahead", far, "경험치 +30% : 96523시간 ", "Exp +30% : 96523hours "},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UnionBuffTickerText(c.buffs, kNow, true), c.korean) << c.name;
        EXPECT_EQ(UnionBuffTickerText(c.buffs, kNow, false), c.english) << c.name;
    }
}

TEST(UnionTexts, LastConnection)
{
    // Up to 120 seconds nothing is told; 121 is the first to show, as 2 minutes. Hours begin at
    // 3601 and never turn into days: 90000 seconds are 25 hours. The own entry stays blank
    // whatever its age.
    const struct
    {
        int ago;
        bool own;
        const char* korean;
        const char* english;
    } cases[] = {
        {120, false, " ", " "},
        {121, false, "(최종 접속 : 2분전) ", "(Last Connect : 2min ago)"},
        {3600, false, "(최종 접속 : 60분전) ", "(Last Connect : 60min ago)"},
        {3601, false, "(최종 접속 : 1시간전)", "(Last Connect : 1Hours ago)"},
        {90000, false, "(최종 접속 : 25시간전)", "(Last Connect : 25Hours ago)"},
        {5000, true, " ", " "},
        {kNow, false, " ", " "}, // never connected: 0
    };
    for (const auto& c : cases)
    {
        // The function takes a moment, not an age. An age of kNow therefore passes 0, which must
        // give a blank and not 500000 hours.
        EXPECT_EQ(UnionLastConnectText(kNow - c.ago, kNow, c.own, true), c.korean) << c.ago;
        EXPECT_EQ(UnionLastConnectText(kNow - c.ago, kNow, c.own, false), c.english) << c.ago;
    }
}

TEST(UnionTexts, RankLineNamesTheNeighbour)
{
    // The neighbour above is preferred at rank 5 and the one below serves rank 1. Without either,
    // only the rank is left, and rank 0 gives no text even when both neighbours are filled in. The
    // "%s" in a name must come out unchanged, so a name may not be used as a format.
    const struct
    {
        UnionRankLine line;
        const char* korean;
        const char* english;
    } cases[] = {
        {{5, 900, 0, "Red %s Keep", ""}, "5위 - (4위 Red %s Keep : 900P)", "Rank.5 - (Rank.4 Red %s Keep : 900P)"},
        {{1, 0, 300, "", "바람의 언덕"}, "1위 - (2위 바람의 언덕 : 300P)", "Rank.1 - (Rank.2 바람의 언덕 : 300P)"},
        {{3, 0, 0, "", ""}, "3위 ", "Rank.3 "},
        {{0, 900, 300, "a", "b"}, "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UnionRankText(c.line, true), c.korean);
        EXPECT_EQ(UnionRankText(c.line, false), c.english);
    }
}

TEST(UnionTexts, MemberCountGoldAndErrors)
{
    // The first flag leaves out the sign-up state and the second picks Korean. Both are plain
    // bools side by side, so swapping them would still compile.
    _MyUnionInfo u;
    u.nowMember = 4;
    u.maxMember = 10;
    EXPECT_EQ(UnionMemberCountText(u, true, true), "맹원 : 4 / 10");
    EXPECT_EQ(UnionMemberCountText(u, false, false), "Member : 4 / 10 (No Signup)");
    u.opened = 1;
    EXPECT_EQ(UnionMemberCountText(u, false, true), "맹원 : 4 / 10 (가입 가능)");
    EXPECT_EQ(UnionMemberCountText(u, true, false), "Member : 4 / 10");

    EXPECT_EQ(UnionGoldText(0), "0G ");
    EXPECT_EQ(UnionGoldText(1'234'567), "1,234,567G ");

    EXPECT_STREQ(UnionErrorText(640).english, "Buff was already in use.\nPlease try again after finish buff.");
    // Codes 0 and 999 share one text, the fallback.
    EXPECT_STREQ(UnionErrorText(0).english, UnionErrorText(999).english);
    EXPECT_STREQ(UnionErrorText(632).korean, "작업에 실패했습니다.\n잠시 후 다시 시도해주세요.");
}

TEST(UnionReading, OwnUnionKeepsWhatIsMissingAndStartsTheBuffsAgain)
{
    // The record is filled beforehand to tell the two rules apart: a missing introduction keeps
    // its old text, while a buff missing from the reply is cleared.
    _MyUnionInfo u;
    u.name = "Old";
    u.introduce = "kept";
    u.buffs[3] = {kNow + 100, 4, 10};
    int masterId = -1;
    bool hasMaster = true;
    // 4294967296100 is 1000 times 2^32 plus 100, so its low 32 bits are 100. The keys count buffs
    // from 1 and the array from 0: "buff2" lands in buffs[1].
    const auto entry = parse(R"({"index":7,"name":"새 \"연맹\" 100% & %s","level":"high","point":1200,
        "opened":0,"stCoin":5000,"buff2":4294967296100,"buff2_type":2,"buff2_value":15})");
    ReadMyUnion(protocol::JsonView(entry), 42, u, masterId, hasMaster);
    EXPECT_EQ(u.index, 7);
    EXPECT_EQ(u.name, "새 \"연맹\" 100% & %s");
    EXPECT_EQ(u.level, 0); // a string is no level
    EXPECT_EQ(u.introduce, "kept");
    EXPECT_FALSE(hasMaster);
    EXPECT_FALSE(u.isMaster);
    EXPECT_EQ(masterId, -1);
    EXPECT_EQ(u.buffs[3].endTime, 0);
    // The low 32 bits of a 64-bit end time.
    EXPECT_EQ(u.buffs[1].endTime, 100);
    EXPECT_EQ(u.buffs[1].type, 2);
    EXPECT_EQ(u.buffs[1].value, 15);

    // The same record is read again; the master's id now equals the player id 42 that is passed
    // in, which makes the player master.
    const auto mastered = parse(R"({"master":42})");
    ReadMyUnion(protocol::JsonView(mastered), 42, u, masterId, hasMaster);
    EXPECT_TRUE(hasMaster);
    EXPECT_TRUE(u.isMaster);
    EXPECT_EQ(masterId, 42);
}

TEST(UnionReading, MemberDefaultsAndAMemberWithoutIndex)
{
    const auto full = parse(R"({"index":42,"name":"Aria","introduce":"안녕 %s","lastconnect":123,"level":9,
        "grade":4,"giveCoin":5000})");
    const _UMemberListItem m = ReadUnionMember(protocol::JsonView(full), 42);
    EXPECT_TRUE(m.hasIndex());
    EXPECT_TRUE(m.isMaster);
    EXPECT_EQ(m.introduce, "안녕 %s");
    EXPECT_EQ(m.lastconnect, 123);
    EXPECT_EQ(m.giveCoin, 5000);

    // The master id of a reply without an own union is -1: a member without an index is still no master.
    const auto bare = parse(R"({"name":"?"})");
    const _UMemberListItem b = ReadUnionMember(protocol::JsonView(bare), -1);
    EXPECT_FALSE(b.hasIndex());
    EXPECT_FALSE(b.isMaster);
    EXPECT_EQ(b.level, 1);
    EXPECT_EQ(b.grade, 0);
    EXPECT_EQ(b.nameColorR, -1);
}
} // namespace
