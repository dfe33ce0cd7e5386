// The rules behind the dungeon pages, apart from HTTP: the combat limits that the reports must keep, steps,
// opening hours and the player's progress.
#include "Server/Rules/Combat.h"
#include "Server/Rules/Dungeons.h"
#include "Server/Rules/Progress.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

using namespace kvs;

namespace
{

// Hands out the numbers it was given, in order, each held inside the bounds asked for.
class ScriptedRandom final : public Random
{
public:
    // The script is used up front to back, so a test must list its numbers in the order in which
    // the rules draw them.
    explicit ScriptedRandom(std::deque<int> numbers) : numbers_(std::move(numbers)) {}
    int between(int low, int high) override
    {
        // An exhausted script answers with the low bound, so a test may leave out the draws whose
        // outcome it doesn't check.
        if (numbers_.empty())
            return low;
        const int n = numbers_.front();
        numbers_.pop_front();
        // The inner max keeps the bounds in order, because std::clamp is undefined when its low
        // bound exceeds the high one. Clamping also lets a script write 1000 to mean the top of
        // whatever range is asked for.
        return std::clamp(n, low, std::max(low, high));
    }

private:
    std::deque<int> numbers_;
};

// Builds a hero without skills. The 1000 HP matter to the healing cases below, where a heal of
// value 50 may restore 500.
HeroSide hero(std::int64_t atk, std::int64_t def = 0, std::int64_t spd = 0)
{
    HeroSide h;
    h.atk = atk;
    h.def = def;
    h.spd = spd;
    h.maxHp = 1000;
    return h;
}

HeroSide withSkill(HeroSide h, int type, int value)
{
    // The closing 1 lets the skill fire. A skill with 0 in that place must not raise the limit,
    // which one of the cases below checks.
    h.skills.push_back({type, value, 0, 0, 1});
    return h;
}

} // namespace

// Compares two limits for each hero: the best plain hit, and the best hit of any kind once a
// critical or a skill is counted. Attack 90 against defence 10 gives 89 + 0 + 1 for the attack,
// less 9 for the defence, so 81 / 10 + 2 = 10.
TEST(DungeonCombatRules, TheMostAHitCanDealFollowsTheClientsFormula)
{
    HeroSide critical = hero(90);
    critical.critChance = 1;
    // Attack from items is added after the critical has raised the hit by half: 10 becomes 15, and
    // 15 + 50 = 65.
    critical.addedAtk = 50;
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        const char* what;
        HeroSide hero;
        std::int64_t monsterDef;
        std::int64_t plain;
        std::int64_t any;
    };
    const Case cases[] = {
        {"an attack far below the defence still deals 3 + 2", hero(50), 500, 5, 5},
        {"a defence below 10 counts as 10", hero(90), 0, 10, 10},
        {"the rolls at their best", hero(1000), 100, 92, 92},
        {"a critical hit on 10 with 50 attack from items deals 65", critical, 0, 10, 65},
        {"a sword skill adds its value", withSkill(hero(90), kSkillSword, 100), 0, 10, 110},
        {"a skill far below the defence deals 18 + 2", withSkill(hero(50), kSkillSpear, 0), 500, 5, 20},
        {"an axe of value 100 counts as 110: attack times 1.3", withSkill(hero(154), kSkillAxe, 100), 0, 16, 21},
        {"an arrow of base 19 rises to 24", withSkill(hero(154), kSkillArrow, 0), 0, 16, 26},
        {"a heal skill strikes with at least 18", withSkill(hero(90), kSkillHeal, 100), 0, 10, 20},
        {"a skill that never fires adds nothing",
         []
         {
             // Built by hand because withSkill gives its skills a 1 in the last place, and this
             // case needs a 0 there.
             auto h = hero(90);
             h.skills.push_back({1, 500, 0, 0, 0});
             return h;
         }(),
         0, 10, 10},
    };
    for (const Case& c : cases)
    {
        const MonsterSide monster{0, c.monsterDef, 0, 3};
        EXPECT_EQ(mostPlainHit(c.hero, monster), c.plain) << c.what;
        EXPECT_EQ(mostHit(c.hero, monster), c.any) << c.what;
    }

    // Far beyond 32 bits the shares are still exact, and an axe that would pass 64 bits stops at the top.
    const std::int64_t huge = most / 2;
    const MonsterSide soft{0, 0, 0, 3};
    // Taking 995 thousandths of the quotient and of the remainder separately gives the exact
    // share, while huge * 995 would overflow 64 bits. The closing 9 is what the least defence of
    // 10 takes off.
    EXPECT_EQ(mostPlainHit(hero(huge), soft),
              (huge / 1000 * 995 + huge % 1000 * 995 / 1000 + huge / 200 + 1 - 9) / 10 + 2);
    // The largest int as axe value multiplies the attack far past 64 bits, so the result must
    // equal a plain hit made with the largest attack there is, not a wrapped number.
    const HeroSide axe = withSkill(hero(huge), kSkillAxe, std::numeric_limits<int>::max());
    EXPECT_EQ(mostHit(axe, soft), mostPlainHit(hero(most), soft)) << "its attack stops at the top";
    EXPECT_GT(mostHit(axe, soft), mostPlainHit(axe, soft));
}

TEST(DungeonCombatRules, BlowsAndAvoidingThemFollowTheClientsFormula)
{
    EXPECT_EQ(blowRange(hero(0, 100), {10, 0, 0, 3}).least, 8) << "a blow below 10 becomes 10, then ±2";
    EXPECT_EQ(blowRange(hero(0, 100), {10, 0, 0, 3}).most, 12);
    // An attack of 1000 on no defence ranges from 994 * 3 - 2 = 2980 to 1001 * 3 + 2 = 3005. The
    // report cases further down rest on these two bounds.
    EXPECT_EQ(blowRange(hero(0, 0), {1000, 0, 0, 3}).least, (995 - 1) * 3 - 2);
    EXPECT_EQ(blowRange(hero(0, 0), {1000, 0, 0, 3}).most, (995 + 6) * 3 + 2);
    // Tripling such an attack would overflow, so this only asks that the upper bound hasn't
    // wrapped round to a negative number.
    EXPECT_GT(blowRange(hero(0, 0), {std::numeric_limits<std::int64_t>::max(), 0, 0, 3}).most, 0);

    // Equal speed gives no chance, a lead of 1 gives some, and a lead of 1001 makes avoiding
    // certain. A blow that is sure to land has a least damage the report must admit to.
    EXPECT_EQ(avoidance(hero(0, 0, 100), {0, 0, 100, 3}), Avoidance::Never);
    EXPECT_EQ(avoidance(hero(0, 0, 101), {0, 0, 100, 3}), Avoidance::Sometimes);
    EXPECT_EQ(avoidance(hero(0, 0, 1101), {0, 0, 100, 3}), Avoidance::Always);
    HeroSide nimble = hero(0, 0, 100);
    nimble.avoidBonus = 1;
    EXPECT_EQ(avoidance(nimble, {0, 0, 100, 3}), Avoidance::Sometimes) << "the skills' avoid counts a tenth";
}

// Each case pairs one report with the totals of the whole fight, and both must be possible. A
// report holds hits, damage, gold earned, HP healed, blows and damage taken. The totals hold the
// seconds fought, then hits, damage, healing and blows.
TEST(DungeonCombatRules, AReportIsRefusedWhenTheRulesCannotGiveIt)
{
    // Plain hits of at most 10, blows of 2980 to 3005 that are never avoided, a blow every 2 seconds.
    const HeroSide plain = hero(90, 0, 0);
    HeroSide critical = plain;
    critical.critChance = 1;
    const HeroSide healer = withSkill(plain, kSkillHeal, 50);
    // One cooldown allows a single skill hit, and it may be critical beside a critical plain hit:
    // 165 + 15 = 180 passes and 181 does not. Without the skill, ten hits reach 15 + 9 * 10 = 105.
    const HeroSide swordsman = withSkill(critical, kSkillSword, 100); // a skill hit of 110, 165 when critical
    // The last number is the 2 seconds between blows. After 2 seconds a total of three blows
    // passes, while four fail even though the report itself names only one.
    const MonsterSide monster{1000, 0, 0, 2};
    struct Case
    {
        const char* what;
        HeroSide hero;
        Report report;
        FightTotals totals;
        bool possible;
    };
    const Case cases[] = {
        {"hits and a blow as the rules give them", plain, {3, 30, 3, 0, 1, 2990}, {2, 3, 30, 0, 1}, true},
        {"each hit earns one gold", plain, {3, 30, 2, 0, 1, 2990}, {2, 3, 30, 0, 1}, false},
        {"more damage than three hits deal", plain, {3, 31, 3, 0, 0, 0}, {2, 3, 31, 0, 0}, false},
        {"a hit deals at least one", plain, {3, 2, 3, 0, 0, 0}, {2, 3, 2, 0, 0}, false},
        {"a blow that cannot be avoided deals at least its least",
         plain,
         {0, 0, 0, 0, 1, 2979},
         {2, 0, 0, 0, 1},
         false},
        {"no blow taken, though none can be avoided", plain, {0, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 1}, false},
        {"more taken than the blows deal", plain, {0, 0, 0, 0, 1, 3006}, {2, 0, 0, 0, 1}, false},
        {"twenty hits a second, with two to spare", plain, {80, 800, 80, 0, 0, 0}, {2, 80, 800, 0, 0}, true},
        {"faster than any hand", plain, {81, 810, 81, 0, 0, 0}, {2, 81, 810, 0, 0}, false},
        {"the monster strikes at its own pace", plain, {0, 0, 0, 0, 3, 8970}, {2, 0, 0, 0, 3}, true},
        {"faster than the monster strikes", plain, {0, 0, 0, 0, 1, 2990}, {2, 0, 0, 0, 4}, false},
        {"one critical hit in the first cooldown", critical, {10, 105, 10, 0, 0, 0}, {0, 10, 105, 0, 0}, true},
        {"two critical hits in the first cooldown", critical, {10, 106, 10, 0, 0, 0}, {0, 10, 106, 0, 0}, false},
        {"a critical skill and a critical plain hit in one cooldown",
         swordsman,
         {2, 180, 2, 0, 0, 0},
         {0, 2, 180, 0, 0},
         true},
        {"two skills in one cooldown", swordsman, {2, 181, 2, 0, 0, 0}, {0, 2, 181, 0, 0}, false},
        {"healing without a healer", plain, {1, 10, 1, 1, 0, 0}, {2, 1, 10, 1, 0}, false},
        {"a healer heals half the HP once a cooldown", healer, {1, 20, 1, 500, 0, 0}, {2, 1, 20, 500, 0}, true},
        {"more than the heals allow", healer, {1, 20, 1, 501, 0, 0}, {2, 1, 20, 501, 0}, false},
        {"another cooldown, another heal", healer, {1, 20, 1, 500, 0, 0}, {3, 2, 40, 1000, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportIsPossible(c.hero, monster, c.report, c.totals), c.possible) << c.what;
}

TEST(DungeonStepRules, OneRollChoosesTheStepAndItsContents)
{
    DungeonKind cellar;
    // Ten steps put the midboss on step 5 and the boss on step 10, whatever is rolled. The cases
    // therefore use step 2, where the roll decides.
    cellar.length = 10;
    cellar.enemies = {1, 2};
    cellar.midboss = 3;
    cellar.boss = 4;
    cellar.gates = {1, 2, 3};
    cellar.clearGold = 300;
    struct Case
    {
        int roll;
        int event;
    };
    const Case cases[] = {{1, kStepMonster},    {45, kStepMonster},   {46, kStepNothing},   {65, kStepNothing},
                          {66, kStepGold},      {78, kStepHp},        {84, kStepAntiBreak}, {88, kStepProbUp},
                          {92, kStepHpPotion},  {94, kStepEmptyBox},  {96, kStepTicket},    {98, kStepTicket},
                          {99, kStepGatePiece}, {100, kStepGatePiece}};
    for (const Case& c : cases)
    {
        // The second number is clamped to the top of whatever range the step asks for next. Pieces
        // 2 and 3 are passed as still missing, so that rolls 99 and 100 can yield one.
        ScriptedRandom random({c.roll, 1000});
        EXPECT_EQ(takeStep(cellar, 2, {2, 3}, 1000, random).event, c.event) << c.roll;
    }
    // Consumed in pairs, except that a found piece needs no second draw: 1 and 1 pick the second
    // enemy, 66 and 45 pay gold, 78 and 20 heal 20% of 1000, 99 finds a piece, and 99 and 45 fall
    // back to gold.
    ScriptedRandom random({1, 1, 66, 45, 78, 20, 99, 99, 45});
    EXPECT_EQ(takeStep(cellar, 1, {}, 1000, random).monsterKind, 2);
    EXPECT_EQ(takeStep(cellar, 1, {}, 1000, random).value, 45) << "gold between a tenth and a fifth of a clear";
    EXPECT_EQ(takeStep(cellar, 1, {}, 1000, random).value, 200) << "a fifth of the HP";
    EXPECT_EQ(takeStep(cellar, 1, {2, 3}, 1000, random).value, 2) << "the first piece still missing";
    EXPECT_EQ(takeStep(cellar, 1, {}, 1000, random).event, kStepGold) << "no piece left: gold instead";
    EXPECT_EQ(takeStep(cellar, 5, {}, 1000, random).event, kStepMidboss);
    EXPECT_EQ(takeStep(cellar, 10, {}, 1000, random).event, kStepBoss);
    // With -1 there is no boss, so the last step itself clears the dungeon.
    cellar.boss = -1;
    EXPECT_EQ(takeStep(cellar, 10, {}, 1000, random).event, kStepCleared);
}

TEST(DungeonStepRules, OpeningHoursFollowTheWeekdayAndMayRunPastMidnight)
{
    constexpr std::int64_t thursdayMidnight = 0;              // 1 January 1970
    // This is day 20455 since the epoch. Counting day 0 as weekday 4, (20455 + 4) % 7 = 5, so a
    // dungeon for weekday 4 is shut then and one for weekday 5 is open.
    constexpr std::int64_t thursday2026 = 1767225600 + 86400; // 2 January 2026 was a Friday: one day back
    DungeonKind dungeon;
    EXPECT_TRUE(isOpenAt(dungeon, thursdayMidnight));
    dungeon.openWeekday = 4;
    EXPECT_TRUE(isOpenAt(dungeon, thursdayMidnight + 86399));
    EXPECT_FALSE(isOpenAt(dungeon, thursdayMidnight + 86400));
    EXPECT_FALSE(isOpenAt(dungeon, thursday2026));
    dungeon.openWeekday = 5;
    EXPECT_TRUE(isOpenAt(dungeon, thursday2026));
    // With -1 the weekday no longer matters, which leaves the hours to decide alone.
    dungeon.openWeekday = -1;
    dungeon.openTime = 20 * 3600;
    // Closing earlier than opening means the hours run over midnight: 21:00 and 01:00 are inside.
    // The closing second itself is already outside.
    dungeon.closeTime = 2 * 3600;
    EXPECT_TRUE(isOpenAt(dungeon, 21 * 3600));
    EXPECT_TRUE(isOpenAt(dungeon, 86400 + 3600));
    EXPECT_FALSE(isOpenAt(dungeon, 2 * 3600));
    dungeon.openTime = 3600;
    EXPECT_TRUE(isOpenAt(dungeon, 3600));
    EXPECT_FALSE(isOpenAt(dungeon, 7200));
}

TEST(DungeonProgressRules, ExperienceRanksUpAndPaysAndUnsealsTheSwordOnceEveryPieceIsHome)
{
    // Rank 1 needs 100 experience, so 250 leaves 150, short of the 200 that rank 2 needs. Reaching
    // a rank pays 200 gold times that rank, here 400.
    const RankUp one = addExperience({1, 0}, 250);
    EXPECT_EQ(one.after.level, 2);
    EXPECT_EQ(one.after.exp, 150);
    EXPECT_EQ(one.gold, 400);
    // 50 + 250 = 300 covers 100 and 200 exactly, so two ranks are gained at once with nothing left
    // over.
    const RankUp two = addExperience({1, 50}, 250);
    EXPECT_EQ(two.after.level, 3);
    EXPECT_EQ(two.after.exp, 0);
    EXPECT_EQ(two.ranks, 2);
    EXPECT_EQ(two.gold, 400 + 600);
    EXPECT_EQ(addExperience({4, 10}, -50).after.exp, 10);

    EXPECT_EQ(unsealProgress(0, 500, 35), 0) << "the sword is not at the altar yet";
    EXPECT_EQ(unsealProgress(10, 500, 36), 510);
    // Progress stops at kUnsealExperience, however much experience arrives on top.
    EXPECT_EQ(unsealProgress(kUnsealExperience - 1, 500, 36), kUnsealExperience);
}
