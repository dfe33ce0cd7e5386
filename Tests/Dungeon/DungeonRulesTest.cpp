/*
 * Checks the dungeon's rules as plain functions, apart from the scene that uses them: how a walk
 * reply is sorted and its rewards read, how the HUD texts and bars are worked out, how guild
 * damage becomes rows, and how the dungeon list is chosen, named and coloured. The first groups
 * feed in JSON text or bare numbers and compare the result. The list tests go through the shared
 * UserData, whose slots a small fixture fills before the rules read them. Many cases sit on either
 * side of a limit, so a changed limit shows up as a failed pair.
 */
#include "Classes/Dungeon/DungeonRules.h"
#include "Classes/State/Reply.h"
#include "Classes/State/UserData.h"
#include "Engine/Http.h"
#include "Tests/Kit/KitFixture.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace
{
Reply replyOf(const char* body)
{
    return Reply::fromText(body, false);
}

rapidjson::Document parsed(const char* text)
{
    // The parse result is not looked at here, so a mistyped literal shows up only through the
    // expectations. The document leaves by move, since rapidjson documents cannot be copied.
    rapidjson::Document document;
    protocol::parseJson(text, document);
    return document;
}
} // namespace

TEST(DungeonWalkRules, AReplyEndsTheWalkOneOfFourWays)
{
    // The cases also fix the order of the checks. A body that cannot be read is Lost, and a result
    // that is missing or not 100 is Refused, even with a valid dresult. Only then does dclosed
    // count, and it wins over a dresult of 10. It has to be a number: the string "1" leaves the
    // reply an ordinary step.
    const struct
    {
        const char* body;
        WalkEnd end;
    } cases[] = {
        {"", WalkEnd::Lost},
        {"{not json", WalkEnd::Lost},
        {R"({"result":501,"dresult":10})", WalkEnd::Refused},
        {R"({"dresult":1})", WalkEnd::Refused},
        {R"({"result":100,"dresult":10,"dclosed":1})", WalkEnd::TimeOver},
        {R"({"result":100,"dresult":10,"dclosed":0})", WalkEnd::Step},
        {R"({"result":100,"dresult":0,"dclosed":"1"})", WalkEnd::Step},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkEndOf(replyOf(c.body)), c.end) << c.body;
}

TEST(DungeonWalkRules, RefusalsAndStepEventsByCode)
{
    EXPECT_EQ(WalkRefusalFor(500), WalkRefusal::Quiet);
    EXPECT_EQ(WalkRefusalFor(940), WalkRefusal::Quiet);
    EXPECT_EQ(WalkRefusalFor(941), WalkRefusal::Quiet);
    EXPECT_EQ(WalkRefusalFor(501), WalkRefusal::LowHp);
    EXPECT_EQ(WalkRefusalFor(502), WalkRefusal::Failure);
    EXPECT_EQ(WalkRefusalFor(kNoResult), WalkRefusal::Failure);

    // The edges matter here: 8 is still a reward, 9 alone is the clear, and 10 and 13 are both
    // monsters. Zero and negative values mean that nothing happened.
    const struct
    {
        int dresult;
        StepEvent event;
    } events[] = {{-3, StepEvent::Nothing}, {0, StepEvent::Nothing}, {1, StepEvent::Reward},
                  {6, StepEvent::Reward},   {8, StepEvent::Reward},  {9, StepEvent::Clear},
                  {10, StepEvent::Monster}, {13, StepEvent::Monster}};
    for (const auto& e : events)
        EXPECT_EQ(StepEventFor(e.dresult), e.event) << e.dresult;
}

TEST(DungeonWalkRules, EachRewardHasItsPicturePlaceAndScale)
{
    const struct
    {
        int kind;
        const char* picture;
        bool file;
        float scale;
        float below;
    } cases[] = {
        {1, "Images/effect/gold_1.png", true, 1, 60}, {2, "icon_hprecover.png", false, 1, 40},
        {3, "icon_antibreak.png", false, 2, 50},      {4, "icon_probup.png", false, 2, 50},
        {5, "icon_hpup.png", false, 2, 50},           {6, "", false, 2, 50},
        {7, "icon_ticket.png", false, 2, 50},         {8, "gate_17.png", false, 1, -20},
    };
    for (const auto& c : cases)
    {
        // The 17 is used only by kind 8, which builds the name gate_17.png from it. Kind 6 has an
        // empty name and so no picture.
        const RewardPicture picture = RewardPictureFor(c.kind, 17);
        EXPECT_EQ(picture.picture, c.picture) << c.kind;
        EXPECT_EQ(picture.fromFile, c.file) << c.kind;
        EXPECT_EQ(picture.scale, c.scale) << c.kind;
        EXPECT_EQ(picture.labelBelow, c.below) << c.kind;
    }
}

TEST(DungeonWalkRules, RewardsAreReadOnlyWhenNamed)
{
    StepRewards rewards;
    // Set beforehand to show that a value the reply does not name is left as it was and not reset
    // to 0. The "2" sent as a string is not taken either, so abpotion stays 0.
    rewards.exp = 5;
    const auto reply = parsed(R"({"dcoin":120,"dgate":7,"dabpotion":"2"})");
    ReadStepRewards(reply, rewards);
    EXPECT_EQ(rewards.exp, 5);
    EXPECT_EQ(rewards.coin, 120);
    EXPECT_EQ(rewards.gate, 7);
    EXPECT_EQ(rewards.abpotion, 0);
}

TEST(DungeonHudRules, CounterDpsHpAndShare)
{
    // Below the end both numbers are shown. At the end or past it only the length remains, so step
    // 12 of 10 reads "10".
    EXPECT_EQ(StepCounterText(3, 10), "3:10");
    EXPECT_EQ(StepCounterText(10, 10), "10");
    EXPECT_EQ(StepCounterText(12, 10), "10");
    EXPECT_EQ(StepCounterText(0, 0), "0");
    for (int type : {1, 3, 5})
        EXPECT_FALSE(ShowsStepCounter(type)) << type;
    for (int type : {0, 2, 4, 6})
        EXPECT_TRUE(ShowsStepCounter(type)) << type;

    // The text is one divided by the delay, to three significant digits: 1 / 0.8 = 1.25 and 1 / 3
    // = 0.333.
    EXPECT_EQ(DpsText(0.8f), "DPS  1.25 /s");
    EXPECT_EQ(DpsText(3.0f), "DPS  0.333 /s");
    // No delay divides nothing.
    EXPECT_EQ(DpsText(0), "DPS  0 /s");
    EXPECT_EQ(DpsText(-1), "DPS  0 /s");

    // The fill is a whole percentage held between 0 and 100: 50 of 200 gives 25, and 300 of 200
    // would be 150 but gives 100. A maximum of 0 counts as full, which avoids the division.
    EXPECT_EQ(BarFill(50, 200), 25);
    EXPECT_EQ(BarFill(300, 200), 100);
    EXPECT_EQ(BarFill(-5, 200), 0);
    EXPECT_EQ(BarFill(5, 0), 100);
    // Half of an odd maximum, rounded down, is just under 50 percent, so the result is 49.
    // Multiplying by 100 first would overflow 64 bits, and working in double would round it to 50.
    EXPECT_EQ(BarFill(INT64_MAX / 2, INT64_MAX), 49);
    EXPECT_EQ(AutoHealText(9), "자동회복 (9)");

    // rfind from position 0 that returns 0 means "starts with". Only the opening is fixed; what
    // follows depends on the number passed in.
    EXPECT_EQ(ShareText(false, 31).rfind("Converge with Guild! Brassmarrow!\n ", 0), 0u);
    EXPECT_EQ(ShareText(true, 1).rfind("연맹으로 뭉쳐라! 브라스마로!\n ", 0), 0u);
    EXPECT_NE(ShareText(true, 1), ShareText(true, 2));
}

TEST(GuildDamageRules, NamesAreCutAtAWholeCharacter)
{
    // The limit counts bytes, not characters, and the two dots are added on top of it, so a cut
    // name can be 20 bytes long.
    EXPECT_EQ(CutName("Short", 18), "Short");
    EXPECT_EQ(CutName("exactly18bytes!!!!", 18), "exactly18bytes!!!!");
    EXPECT_EQ(CutName("nineteen bytes long", 18), "nineteen bytes lon..");
    // Six Hangul syllables are 18 bytes; a seventh would be split at byte 18.
    EXPECT_EQ(CutName("가나다라마바", 18), "가나다라마바");
    EXPECT_EQ(CutName("가나다라마바사", 18), "가나다라마바..");
    // "a" then Hangul: byte 18 falls inside the seventh syllable, which is left out whole.
    EXPECT_EQ(CutName("a가나다라마바사", 18), "a가나다라마..");
}

TEST(GuildDamageRules, WalkAndBattleRowsDiffer)
{
    const auto list = parsed(R"([
        {"cacheName":"Ally","damage":1234567,"userindex":7},
        {"damage":50,"userindex":8},
        {"cacheName":"Quiet","userindex":9},
        {"cacheName":"a name that is much too long","damage":3}
    ])");
    // In the walk style an entry without a name is dropped and a missing damage reads "0", so four
    // entries give three rows. The battle style keeps all four and leaves the missing part unset.
    // A row is the player's own when its userindex equals the 7 passed in.
    const auto walk = GuildDamageRows(list, 7, GuildDamageStyle::Walk);
    ASSERT_EQ(walk.size(), 3u);
    EXPECT_EQ(*walk[0].name, "Ally");
    EXPECT_EQ(*walk[0].damage, "1,234,567");
    EXPECT_TRUE(walk[0].own);
    EXPECT_EQ(*walk[1].name, "Quiet");
    EXPECT_EQ(*walk[1].damage, "0");
    EXPECT_FALSE(walk[1].own);
    EXPECT_EQ(*walk[2].name, "a name that is muc..");

    const auto battle = GuildDamageRows(list, 7, GuildDamageStyle::Battle);
    ASSERT_EQ(battle.size(), 4u);
    EXPECT_FALSE(battle[1].name);
    EXPECT_EQ(*battle[1].damage, "50");
    EXPECT_FALSE(battle[2].damage);

    // Twelve valid entries show that the walk style stops at ten rows. A document that is not an
    // array gives no rows.
    std::string many = "[";
    for (int i = 0; i < 12; ++i)
        many += std::string(i ? "," : "") + R"({"cacheName":"P","damage":1})";
    const auto twelve = parsed((many + "]").c_str());
    EXPECT_EQ(GuildDamageRows(twelve, 7, GuildDamageStyle::Walk).size(), 10u);
    EXPECT_TRUE(GuildDamageRows(parsed(R"({"a":1})"), 7, GuildDamageStyle::Walk).empty());
}

// ---- The list ---------------------------------------------------------------------------------------------------

class DungeonListRules : public kittest::KitTest
{
protected:
    DungeonListRules() { scene(); }

    // Fills one slot and returns it for further changes. The name colour of -1 means that the
    // dungeon has none of its own. dungeonTop is only ever raised, so filling a low slot after a
    // high one keeps the high one in reach.
    _DungeonBaseInfo& dungeon(int slot, bool shown = true, bool playable = true)
    {
        UserData& user = UserData::getInstance();
        _DungeonBaseInfo& d = user.dungeons[slot];
        d.index = slot;
        d.show_enabled = shown;
        d.play_enabled = playable;
        d.nameColorR = d.nameColorG = d.nameColorB = -1;
        user.dungeonTop = std::max(user.dungeonTop, slot);
        return d;
    }

    std::vector<int> listed(bool korean = false)
    {
        std::vector<int> indices;
        for (const _DungeonListItem& item : DungeonListItems(UserData::getInstance(), korean))
            indices.push_back(item.index);
        return indices;
    }
};

TEST_F(DungeonListRules, UnionDungeonsComeFirstAndOnlyForMembers)
{
    UserData& user = UserData::getInstance();
    // Hides all slots first, so that only the ones set below can be listed.
    for (int k = 0; k < kDungeons; ++k)
        user.dungeons[k].show_enabled = 0;
    // Filled out of order on purpose: the list comes back sorted by index, with 501 in front for a
    // guild member. Slot 2 is playable but not shown, and slot 0 is shown, yet neither is listed.
    dungeon(3);
    dungeon(501);
    dungeon(1);
    dungeon(2, false, true);
    dungeon(0);

    user.guild = 0;
    EXPECT_EQ(listed(), (std::vector<int>{1, 3}));
    user.guild = 12;
    EXPECT_EQ(listed(), (std::vector<int>{501, 1, 3}));
}

TEST_F(DungeonListRules, NamesProgressLocksAndColours)
{
    _DungeonBaseInfo& cellar = dungeon(1);
    protocol::copyFixedText(cellar.name, "Mossy Cellar");
    protocol::copyFixedText(cellar.namekr, "이끼 낀 지하실");
    cellar.progress = 4;
    cellar.length = 10;
    _DungeonBaseInfo& shortKorean = dungeon(2);
    protocol::copyFixedText(shortKorean.name, "Warren");
    // With "G" as the Korean name, the item falls back to the English one.
    protocol::copyFixedText(shortKorean.namekr, "G");
    const UserData& user = UserData::getInstance();

    _DungeonListItem item = ListItemOf(cellar, true);
    EXPECT_EQ(item.name, "이끼 낀 지하실");
    EXPECT_EQ(ListItemOf(shortKorean, true).name, "Warren");
    EXPECT_EQ(ListItemOf(cellar, false).name, "Mossy Cellar");

    EXPECT_EQ(ListProgressText(item), "4 / 10");
    EXPECT_EQ(LockReasonText(item, user, true), " ");
    EXPECT_EQ(ListNameColour(item), (ke::Color3{251, 232, 135}));
    for (int type : {1, 3, 5, kFieldWarEntry})
    {
        item.type = type;
        EXPECT_EQ(ListProgressText(item), "") << type;
    }

    // The loop has left the type at kFieldWarEntry, which gave an empty text while the dungeon was
    // open. Now a single space comes back, so the lock is looked at before the type.
    item.play_enabled = 0;
    EXPECT_EQ(ListProgressText(item), " ");
    EXPECT_EQ(ListNameColour(item), (ke::Color3{210, 210, 210}));
    item.play_enabled_reason = 2;
    item.play_enabled_value = 30;
    EXPECT_EQ(LockReasonText(item, user, false), "Rank.30 over");
    EXPECT_EQ(LockReasonText(item, user, true), "Rank.30 이상");
    // For reason 1 the value is the slot of the dungeon to clear first, here the cellar itself.
    // For reason 2 it was a rank, and for reason 3 below it is a grade.
    item.play_enabled_reason = 1;
    item.play_enabled_value = 1;
    EXPECT_EQ(LockReasonText(item, user, false), "Mossy Cellar Clear");
    EXPECT_EQ(LockReasonText(item, user, true), "이끼 낀 지하실 클리어 ");
    // A dungeon outside the table names nothing.
    for (int outside : {-1, kDungeons, 400})
    {
        item.play_enabled_value = outside;
        EXPECT_EQ(LockReasonText(item, user, false), " Clear") << outside;
    }
    item.play_enabled_reason = 3;
    item.play_enabled_value = 12;
    EXPECT_EQ(LockReasonText(item, user, false), "Grade Grand duke over");
    // A reason without a text of its own gives an empty string, unlike the single space of an open
    // dungeon.
    item.play_enabled_reason = 7;
    EXPECT_EQ(LockReasonText(item, user, false), "");

    // Red alone decides whether the dungeon has its own colour: at -1 the green and blue of 10 are
    // ignored and the locked grey stays. With red at 0 the own colour is used, although the item
    // is still locked.
    item.nameColorR = -1;
    item.nameColorG = item.nameColorB = 10;
    EXPECT_EQ(ListNameColour(item), (ke::Color3{210, 210, 210}));
    item.nameColorR = 0;
    EXPECT_EQ(ListNameColour(item), (ke::Color3{0, 10, 10}));
    item.nameColorR = -1;
    // The item is still locked, so the colours for index 510 and for the field war entry win over
    // the grey.
    item.index = 510;
    EXPECT_EQ(ListNameColour(item), (ke::Color3{255, 150, 150}));
    item.index = kFieldWarEntry;
    EXPECT_EQ(ListNameColour(item), (ke::Color3{0, 100, 255}));
}

TEST_F(DungeonListRules, LookupsStayInsideTheirTables)
{
    UserData& user = UserData::getInstance();
    // Both tops are the last valid index, not a count: 20 is found and 21 is not. FindDungeonMob
    // does not follow dungeonTop and reaches to the end of its array.
    user.dungeonTop = 20;
    user.mobTop = 40;
    EXPECT_EQ(FindDungeon(user, 20), &user.dungeons[20]);
    EXPECT_EQ(FindDungeon(user, 21), nullptr);
    EXPECT_EQ(FindDungeon(user, -1), nullptr);
    EXPECT_EQ(FindDungeonMob(user, kDungeons - 1), &user.dungeonMobs[kDungeons - 1]);
    EXPECT_EQ(FindDungeonMob(user, kDungeons), nullptr);
    EXPECT_EQ(FindMob(user, 40), &user.mobs[40]);
    EXPECT_EQ(FindMob(user, 41), nullptr);
    EXPECT_EQ(FindMob(user, -1), nullptr);
    // A top set beyond the array does not widen the search; the array's size still limits it.
    user.mobTop = 5000;
    EXPECT_EQ(FindMob(user, kMobs), nullptr);
}
