/*
 * Checks the fight arithmetic with scripted rolls: ScriptedRandom hands out its numbers in order
 * and records each range asked for, so a test fixes both the outcome and the order of the draws. A
 * plain hit draws skill, attack, defence, jitter, miss, critical and cell; a skill hit leaves out
 * miss and cell, and a miss leaves out the critical. A monster's blow draws attack, defence,
 * jitter and avoidance. An added or moved draw shifts the meaning of the numbers after it. Later
 * tests follow the results into counters, bars and the battle report.
 */
#include "Classes/Dungeon/CombatRules.h"
#include "Classes/State/ServerCall.h"
#include "Protocol/BattleToken.h"
#include "Protocol/UrlCoding.h"
#include "Tests/Dungeon/ScriptedRandom.h"
#include "Tests/State/StateFixture.h"

#include <climits>
#include <limits>

using namespace combat;

namespace
{

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();

// maxHP is 1000, which the healing and HP cases below count on; party, luck and guild values keep
// their defaults.
HeroSide Hero(int64_t atk, int64_t def = 0, int64_t spd = 0)
{
    HeroSide hero;
    hero.atk = atk;
    hero.def = def;
    hero.spd = spd;
    hero.maxHP = 1000;
    return hero;
}

// hp serves as both the current and the maximum HP.
MonsterSide Monster(int64_t atk, int64_t def, int64_t spd = 0, int64_t hp = 5000)
{
    return {atk, def, spd, hp, hp};
}

// prob is the number of values in the 0 to 200,000 roll that select this skill, so with 0 it is
// never selected.
PartySkill Skill(int type, int value, int prob)
{
    PartySkill skill;
    skill.type = type;
    skill.value = value;
    skill.prob = prob;
    skill.name = "Skill";
    skill.nameKr = "기술";
    return skill;
}

// The top of the skill roll: nothing fires on it unless the party's prob sum is above 200,000.
constexpr int kNoSkill = kSkillRollTop;
// The top of the miss roll; an attack misses only when the speed gap is greater than the roll.
constexpr int kLands = 1000;
// The top of the critical roll; a critical needs a chance greater than the roll.
constexpr int kNoCritical = kCriticalRollTop;

} // namespace

TEST(CombatRules, PlainHitDrawsItsRollsInOrder)
{
    // 1000 attack against 100 defence: (995 + 3 - 99 - 1) / 10 = 89, with the jitter of 4 that is 91.
    ScriptedRandom random{kNoSkill, 3, 1, 4, 0, kNoCritical, 7};
    // The jitter roll of 0 to 4 stands for -2 to +2, so 4 turns 89 into 91. The speeds are equal,
    // so even a miss roll of 0 lands.
    const auto attack = RollHeroAttack(Hero(1000, 0, 100), 500, Monster(0, 100, 100), {}, random.source());
    ASSERT_TRUE(attack);
    EXPECT_EQ(random.asked,
              (std::vector<std::pair<int, int>>{{0, 200000}, {0, 6}, {0, 1}, {0, 4}, {0, 1000}, {0, 50000}, {0, 8}}));
    EXPECT_FALSE(attack->skill);
    EXPECT_EQ(attack->kind, kAttackHit);
    EXPECT_EQ(attack->damage, 91);
    EXPECT_EQ(attack->monsterHP, 5000 - 91);
    EXPECT_EQ(attack->heroHP, 500);
    EXPECT_EQ(attack->cell, 7);
}

TEST(CombatRules, HeroAttackTable)
{
    struct Case
    {
        const char* what;
        HeroSide hero;
        MonsterSide monster;
        // The list does not own its numbers. They live as long as the cases array whose braces
        // created them, so a Case copied out of the test would be left pointing at nothing.
        std::initializer_list<int> rolls;
        int64_t damage;
        int kind;
    };
    HeroSide lucky = Hero(110);
    lucky.addedAtk = 50;
    lucky.addedLuk = 1; // a chance of 5 in 50,001
    // The first two rows have a speed gap of 500: a roll of 499 misses and 500 lands. The miss
    // draws no critical, so its script is one number shorter. Against a hopeless defence the base
    // is held at 3, which the jitter spreads from 1 to 5.
    const Case cases[] = {
        {"a speed gap above the roll misses",
         Hero(1000, 0, 100),
         Monster(0, 100, 600),
         {kNoSkill, 0, 0, 2, 499, 4},
         0,
         kAttackMiss},
        {"a gap equal to the roll lands",
         Hero(1000, 0, 100),
         Monster(0, 100, 600),
         {kNoSkill, 0, 0, 2, 500, kNoCritical, 4},
         89,
         kAttackHit},
        {"far below the defence a plain hit still does 1",
         Hero(10),
         Monster(0, 100000),
         {kNoSkill, 1, 501, 0, kLands, kNoCritical, 0},
         1,
         kAttackHit},
        {"and at most 5", Hero(10), Monster(0, 100000), {kNoSkill, 0, 0, 4, kLands, kNoCritical, 0}, 5, kAttackHit},
        {"no defence counts as 10; a critical hit on 10 adds half and the items' attack",
         lucky,
         Monster(0, 0),
         {kNoSkill, 0, 0, 2, kLands, 4, 0},
         65,
         kAttackCritical},
        {"a critical roll at the chance is no critical",
         lucky,
         Monster(0, 0),
         {kNoSkill, 0, 0, 2, kLands, 5, 0},
         10,
         kAttackHit},
        // 32 bits would overflow on 3,000,000 x 995.
        {"past 32 bits the arithmetic holds",
         Hero(3'000'000),
         Monster(0, 0),
         {kNoSkill, 0, 0, 2, kLands, kNoCritical, 0},
         (2'985'000 - 9) / 10,
         kAttackHit},
    };
    for (const Case& c : cases)
    {
        ScriptedRandom random(c.rolls);
        const auto attack = RollHeroAttack(c.hero, 500, c.monster, {}, random.source());
        ASSERT_TRUE(attack) << c.what;
        EXPECT_EQ(attack->damage, c.damage) << c.what;
        EXPECT_EQ(attack->kind, c.kind) << c.what;
        // A number left over means that a draw the row counts on was not made.
        EXPECT_TRUE(random.spent()) << c.what;
    }
}

TEST(CombatRules, TheCriticalCooldownDrawsNoCriticalRoll)
{
    HeroSide hero = Hero(110);
    hero.addedAtk = 50;
    hero.addedLuk = 1000;
    // The script has no critical number. With a chance of 5000, a critical roll made by mistake
    // would take the 3 meant for the cell and succeed.
    ScriptedRandom random{kNoSkill, 0, 0, 2, kLands, 3};
    const auto attack = RollHeroAttack(hero, 500, Monster(0, 0), {1.0f, 0}, random.source());
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->kind, kAttackHit);
    EXPECT_EQ(attack->damage, 10);
    EXPECT_EQ(attack->cell, 3);
    EXPECT_TRUE(random.spent());
}

TEST(CombatRules, NoAttackBelowElevenHpOrOnAFallenMonster)
{
    ScriptedRandom none{};
    EXPECT_FALSE(RollHeroAttack(Hero(1000), 10, Monster(0, 0), {}, none.source()));
    EXPECT_FALSE(RollHeroAttack(Hero(1000), 500, Monster(0, 0, 0, 0), {}, none.source()));
    // Both refusals come before the first draw, so they use up no random numbers.
    EXPECT_TRUE(none.asked.empty());
    ScriptedRandom some{kNoSkill, 0, 0, 0, kLands, kNoCritical, 0};
    EXPECT_TRUE(RollHeroAttack(Hero(1000), 11, Monster(0, 0), {}, some.source()));
}

TEST(CombatRules, SkillSelection)
{
    // The skill roll comes first, a skill hit draws no miss roll and no cell.
    const auto fired = [](std::vector<PartySkill> party, int r, float cooldown = 0) -> std::optional<PartySkill>
    {
        HeroSide hero = Hero(1000);
        hero.party = std::move(party);
        // Seven numbers cover the longest path, a plain hit. A skill hit needs only five, so
        // spent() is not checked here.
        ScriptedRandom random{r, 0, 0, 2, 0, 0, 0};
        const auto attack = RollHeroAttack(hero, 500, Monster(0, 0), {0, cooldown}, random.source());
        // The skill roll is asked for even while the skill cooldown runs, which keeps the later
        // draws in their places.
        EXPECT_EQ(random.asked.front(), (std::pair{0, 200000}));
        return attack ? attack->skill : std::nullopt;
    };
    // The probs add up along the party, and the first sum above the roll fires. The sword adds 0,
    // so a roll of 0 passes it and picks the spear at a sum of 1; a roll of 1 finds nothing.
    const PartySkill never = Skill(kSkillSword, 1000, 0);
    const PartySkill spear = Skill(kSkillSpear, 7, 1);
    const PartySkill axe = Skill(kSkillAxe, 110, 100);

    ASSERT_TRUE(fired({never, spear}, 0));
    EXPECT_EQ(fired({never, spear}, 0)->type, kSkillSpear);
    EXPECT_FALSE(fired({never, spear}, 1));
    EXPECT_FALSE(fired({never, spear}, 0, 0.5f)) << "the skill cooldown";
    EXPECT_TRUE(fired({Skill(kSkillSword, 1, 250'000)}, kSkillRollTop)) << "a prob sum above the roll is certain";
    // A hero in two places tries its skill twice.
    EXPECT_FALSE(fired({axe}, 150));
    // The two places bring the sum to 100 and then 200, so the second one catches the roll of 150.
    EXPECT_TRUE(fired({axe, axe}, 150));
}

TEST(CombatRules, SkillDamage)
{
    struct Case
    {
        const char* what;
        PartySkill skill;
        int64_t atk;
        int64_t def;
        int jitter;
        // The range asked for is 0 to attack / 200 + 1, which reveals the attack the skill worked
        // with: 1000 gives 0 to 6, and the axe's 1300 gives 0 to 7.
        std::pair<int, int> attackRoll;
        int64_t damage;
    };
    // Sword: (995 - 9) / 10 = 98, plus 40. Axe: 1300 becomes 1293, and (1293 - 9) / 10 = 128.
    // Arrow: 154 x 1.3 = 200, so (199 - 9) / 10 = 19 before the rise. The last two rows rest on a
    // floor of 18, which the jitter spreads from 16 to 20.
    const Case cases[] = {
        {"a sword adds its value", Skill(kSkillSword, 40, 1), 1000, 0, 2, {0, 6}, 98 + 40},
        {"an axe of 100 counts as 110: attack x 1.3", Skill(kSkillAxe, 100, 1), 1000, 0, 2, {0, 7}, 128},
        {"an arrow whose base is 19 rises to 24", Skill(kSkillArrow, 110, 1), 154, 0, 0, {0, 2}, 22},
        {"and to 26 with the top jitter", Skill(kSkillArrow, 110, 1), 154, 0, 4, {0, 2}, 26},
        {"far below the defence a skill still does 16", Skill(kSkillSpear, 0, 1), 10, 100000, 0, {0, 1}, 16},
        {"and at most 20", Skill(kSkillSpear, 0, 1), 10, 100000, 4, {0, 1}, 20},
    };
    for (const Case& c : cases)
    {
        HeroSide hero = Hero(c.atk);
        hero.party = {c.skill};
        // Five numbers are enough: a skill hit cannot miss and picks no cell, which is why cell
        // stays at -1.
        ScriptedRandom random{0, 0, 0, c.jitter, kNoCritical};
        const auto attack = RollHeroAttack(hero, 500, Monster(0, c.def), {}, random.source());
        ASSERT_TRUE(attack && attack->skill) << c.what;
        EXPECT_EQ(random.asked[1], c.attackRoll) << c.what;
        EXPECT_EQ(attack->damage, c.damage) << c.what;
        EXPECT_EQ(attack->cell, -1) << c.what;
        EXPECT_TRUE(random.spent()) << c.what;
    }
}

TEST(CombatRules, HealSkill)
{
    struct Case
    {
        int value;
        int64_t heroHP;
        int64_t after;
        // The HP really gained, not the amount offered; for a hero already above the maximum it is
        // 0, not -200.
        int64_t healed;
    };
    const Case cases[] = {
        {0, 500, 510, 10},     // 1 % of 1000
        {150, 500, 1000, 500}, // 100 %, never past the maximum
        {50, 1000, 1000, 0},   // at full HP nothing is healed
        {50, 1200, 1000, 0},   // above the maximum it falls back to it
    };
    for (const Case& c : cases)
    {
        HeroSide hero = Hero(1000);
        // Unlike a sword's, this value is not added to the damage, which stays at (995 - 9) / 10 =
        // 98 in each row.
        hero.party = {Skill(kSkillHeal, c.value, 1)};
        ScriptedRandom random{0, 0, 0, 2, kNoCritical};
        const auto attack = RollHeroAttack(hero, c.heroHP, Monster(0, 0), {}, random.source());
        ASSERT_TRUE(attack && attack->skill);
        EXPECT_EQ(attack->heroHP, c.after) << c.value;
        EXPECT_EQ(attack->healed, c.healed) << c.value;
        EXPECT_EQ(attack->skillAmount, c.healed) << c.value;
        // The heal still strikes.
        EXPECT_EQ(attack->damage, 98) << c.value;
    }
}

TEST(CombatRules, HugeStatisticsSaturate)
{
    HeroSide hero = Hero(kMost);
    hero.addedAtk = kMost;
    hero.addedLuk = kMost;
    // The rolls are ints, so the range for the attack roll is capped at INT_MAX however large the
    // attack is. The critical's additions then pass what 64 bits hold and stop at kMost.
    ScriptedRandom random{kNoSkill, INT_MAX, 0, 4, kLands, 0, 0};
    const auto attack = RollHeroAttack(hero, 500, Monster(0, 0, 0, kMost), {}, random.source());
    ASSERT_TRUE(attack);
    EXPECT_EQ(random.asked[1], (std::pair{0, INT_MAX}));
    EXPECT_EQ(attack->kind, kAttackCritical);
    EXPECT_EQ(attack->damage, kMost);
    EXPECT_EQ(attack->monsterHP, 0);

    EXPECT_EQ(Add(kMost, 1), kMost);
    // -kMost lies one above the smallest value, so subtracting 1 would still fit; 2 is the first
    // amount that has to saturate.
    EXPECT_EQ(Sub(-kMost, 2), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Mul(kMost, -2), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(MulDiv(kMost, 150, 100), kMost);
    // The result fits in 64 bits, but the product kMost / 2 x 150 does not. The expected value is
    // built from quotient and remainder so that the test itself does not overflow.
    EXPECT_EQ(MulDiv(kMost / 2, 150, 100), kMost / 2 / 100 * 150 + (kMost / 2 % 100) * 150 / 100);
    EXPECT_EQ(MulDiv(-7, 1, 2), -3) << "truncated toward zero";
    EXPECT_EQ(MulDiv(5, 5, 0), 0);
}

TEST(CombatRules, MonsterBlowTable)
{
    struct Case
    {
        const char* what;
        HeroSide hero;
        MonsterSide monster;
        int64_t heroHP;
        std::initializer_list<int> rolls;
        int64_t damage;
        int64_t after;
    };
    // The avoid values add up to 100, a tenth of which is an edge of 10; the roll of 9 is below
    // it, so the blow is avoided.
    HeroSide dodger = Hero(0, 0, 0);
    dodger.party = {Skill(kSkillSword, 0, 0), Skill(kSkillSword, 0, 0)};
    dodger.party[0].avoid = dodger.party[1].avoid = 50; // two places: 100 / 10
    // With the usual maximum of 1000, the 10000 HP of the first row would be cut down after the
    // blow.
    HeroSide sturdy = Hero(0, 100);
    sturdy.maxHP = 100000;
    // Avoidance is drawn last, so an avoided blow uses up all four numbers too. A base of 10
    // becomes 8 to 12 with the jitter. The HP left is held between 0 and maxHP: 5 - 12 ends at 0,
    // and 1200 - 8 ends at 1000.
    const Case cases[] = {
        // (1990 + 5 - 99 - 1) x 3 = 5685, and 1 more from the jitter of 3.
        {"a blow", sturdy, Monster(2000, 0), 10000, {5, 1, 3, 0}, 5686, 10000 - 5686},
        {"a weak monster strikes as 10 attack, at least 10 before the jitter: 8",
         Hero(0, 1000),
         Monster(0, 0),
         500,
         {0, 0, 0, 1000},
         8,
         492},
        {"to 12", Hero(0, 1000), Monster(0, 0), 500, {1, 6, 4, 0}, 12, 488},
        {"an edge above the roll avoids", Hero(0, 1000, 600), Monster(0, 0, 100), 500, {0, 0, 4, 499}, 0, 500},
        {"an edge equal to the roll lands", Hero(0, 1000, 600), Monster(0, 0, 100), 500, {0, 0, 4, 500}, 12, 488},
        {"the party's avoid in tenths", dodger, Monster(0, 0), 500, {0, 0, 4, 9}, 0, 500},
        {"HP stops at 0", Hero(0, 1000), Monster(0, 0), 5, {0, 0, 4, 1000}, 12, 0},
        {"and at the maximum", Hero(0, 1000), Monster(0, 0), 1200, {0, 0, 0, 1000}, 8, 1000},
    };
    for (const Case& c : cases)
    {
        ScriptedRandom random(c.rolls);
        const auto blow = RollMonsterBlow(c.hero, c.heroHP, c.monster, random.source());
        ASSERT_TRUE(blow) << c.what;
        EXPECT_EQ(blow->damage, c.damage) << c.what;
        EXPECT_EQ(blow->heroHP, c.after) << c.what;
        EXPECT_EQ(random.asked[2], (std::pair{0, 4})) << c.what;
        EXPECT_EQ(random.asked[3], (std::pair{0, 1000})) << c.what;
        EXPECT_TRUE(random.spent()) << c.what;
    }
    // A fallen hero or monster ends the call before the first draw.
    ScriptedRandom none{};
    EXPECT_FALSE(RollMonsterBlow(Hero(0), 0, Monster(0, 0), none.source()));
    EXPECT_FALSE(RollMonsterBlow(Hero(0), 500, Monster(0, 0, 0, 0), none.source()));
    EXPECT_TRUE(none.asked.empty());
}

TEST(CombatRules, CountersAddTakeAndDrop)
{
    BattleCounters counters;
    HeroAttack hit;
    hit.damage = 91;
    HeroAttack miss;
    HeroAttack heal;
    heal.damage = 20;
    heal.healed = 10;
    counters.add(hit);
    counters.add(miss);
    counters.add(heal);
    MonsterBlow avoided;
    MonsterBlow landed;
    landed.damage = 50;
    counters.add(avoided);
    counters.add(landed);
    // The miss adds nothing, so three attacks count as 2 with 91 + 20 = 111 damage. The avoided
    // blow does count, so the monster's side reads 2 blows and 50 damage.
    EXPECT_EQ(counters, (BattleCounters{2, 111, 2, 10, 2, 50}));

    BattleCounters dropped = counters;
    // Clears the first four values, healing included, and keeps the monster's two.
    dropped.dropHeroSide();
    EXPECT_EQ(dropped, (BattleCounters{0, 0, 0, 0, 2, 50}));

    // take() returns the totals and leaves zeros behind, so the same blows cannot be taken twice.
    EXPECT_EQ(counters.take(), (BattleCounters{2, 111, 2, 10, 2, 50}));
    EXPECT_EQ(counters, BattleCounters{});

    HeroAttack huge;
    huge.damage = kMost;
    counters.add(huge);
    // Added without a limit, the second kMost would wrap to a negative total.
    counters.add(huge);
    EXPECT_EQ(counters.hatkdmg, kMost);
}

// Percentages are rounded down, so 999 of 1000 shows 99, but a living side never shows 0. HpShare
// is not limited, as -5 of 10 giving -50 shows; BarPercent is what holds a value between 0 and
// 100.
TEST(CombatRules, Bars)
{
    EXPECT_EQ(MonsterHpPercent(1, 1000), 1) << "a monster with HP shows at least 1";
    EXPECT_EQ(MonsterHpPercent(0, 1000), 0);
    EXPECT_EQ(MonsterHpPercent(999, 1000), 99);
    EXPECT_EQ(MonsterHpPercent(2000, 1000), 100);
    // Multiplying kMost / 2 by 100 directly would overflow.
    EXPECT_EQ(MonsterHpPercent(kMost / 2, kMost), 49) << "64-bit";
    EXPECT_FALSE(MonsterHpPercent(10, 0)) << "no maximum divides nothing";
    EXPECT_EQ(HeroHpPercent(5, 1000), 1);
    EXPECT_EQ(HeroHpPercent(1500, 1000), 100);
    EXPECT_FALSE(HeroHpPercent(10, 0));
    EXPECT_EQ(HpShare(0, 1000), 0);
    EXPECT_EQ(HpShare(-5, 10), -50);
    EXPECT_EQ(BarPercent(-50), 0);
    EXPECT_EQ(BarPercent(150), 100);
}

namespace
{

using CombatStateTest = statetest::StateTest;

} // namespace

TEST_F(CombatStateTest, HeroSideFromTheUserDocument)
{
    // The guild values are percentages on top of base plus added: 30 + 10 with 10 gives 44, and
    // 100 doubles the sum. Two INT_MAX already need more than 32 bits before the guild's share.
    UserData& u = user();
    u.cacheBaseAtk = INT_MAX;
    u.cacheAddedAtk = INT_MAX;
    u.cacheGuildAtk = 100; // doubled, and no wrap
    u.cacheBaseDef = 100;
    u.cacheAddedDef = 50;
    u.cacheGuildDef = 0;
    u.cacheBaseSpd = 30;
    u.cacheAddedSpd = 10;
    u.cacheGuildSpd = 10;
    u.cacheBaseHp = 900;
    u.cacheAddedHp = 100;
    u.heroCount = 2;
    u.heroes[0].index = 7;
    u.heroes[0].skill[0] = {kSkillArrow, 1, 0, 120, 3, 4, 5};
    u.heroes[0].skillName[0] = "Rain";
    u.heroes[0].skillNamekr[0] = "비";
    u.heroes[1].index = 9;
    u.heroes[2].index = 8; // past the heroes the document gave
    // 7 counts twice, -1 is an empty place, and 8 is passed over because heroCount ends before
    // heroes[2]. 9 stays in the party although it has no skill, as type 0, which makes three
    // entries.
    const int places[kActiveHeroes] = {7, -1, 8, 7, 9};
    std::copy(std::begin(places), std::end(places), u.activeHero);

    const HeroSide hero = HeroSideOf(u);
    EXPECT_EQ(hero.atk, (int64_t{INT_MAX} * 2) * 2);
    EXPECT_EQ(hero.def, 150);
    EXPECT_EQ(hero.spd, 44);
    EXPECT_EQ(hero.addedAtk, INT_MAX);
    EXPECT_EQ(hero.maxHP, 1000);
    ASSERT_EQ(hero.party.size(), 3u);
    EXPECT_EQ(hero.party[0].type, kSkillArrow);
    EXPECT_EQ(hero.party[0].value, 120);
    EXPECT_EQ(hero.party[0].avoid, 3);
    EXPECT_EQ(hero.party[0].critical, 4);
    EXPECT_EQ(hero.party[0].prob, 5);
    EXPECT_EQ(hero.party[0].nameKr, "비");
    EXPECT_EQ(hero.party[1].name, "Rain");
    EXPECT_EQ(hero.party[2].type, 0);
}

TEST_F(CombatStateTest, TheReportCarriesTheCountersAndBothTokens)
{
    UserData& u = user();
    u.serverAddress = "game.example";
    u.useridx = 42;
    const BattleCounters counters{2, 111, 2, 10, 2, 50};
    const ServerCall call = BattleReportCall({3, 1, counters});
    EXPECT_EQ(call.url(), "http://game.example/battle_v2.php");
    EXPECT_EQ(call.tag(), "battle_v2");

    // A list of pairs, not a map, so that the order of the fields is checked as well.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string_view body = call.body();
    while (!body.empty())
    {
        // No '&' follows the last field, so find() gives npos; the two std::min calls keep the cut
        // and the advance inside the body.
        const auto end = std::min(body.find('&'), body.size());
        const std::string_view field = body.substr(0, end);
        const auto equals = field.find('=');
        fields.emplace_back(field.substr(0, equals), *protocol::urlDecode(field.substr(equals + 1)));
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    ASSERT_EQ(fields.size(), 12u);
    // The first ten fields are readable as sent; the last two are tokens and can be compared only
    // after they are read with the key.
    const std::vector<std::pair<std::string, std::string>> plain(fields.begin(), fields.begin() + 10);
    EXPECT_EQ(plain, (std::vector<std::pair<std::string, std::string>>{{"useridx", "42"},
                                                                       {"guestidx", u.guestKey},
                                                                       {"dunidx", "3"},
                                                                       {"ah", "1"},
                                                                       {"hatkcount", "2"},
                                                                       {"hatkdmg", "111"},
                                                                       {"earned", "2"},
                                                                       {"eatkcount", "2"},
                                                                       {"eatkdmg", "50"},
                                                                       {"healed", "10"}}));
    EXPECT_EQ(fields[10].first, "check");
    EXPECT_EQ(fields[11].first, "echeck");
    // The tokens repeat values that also travel as plain fields, and earned is in both tokens, so
    // these places have to agree.
    const std::string& key = UserData::scrambleSettings().key;
    const auto hero = protocol::readHeroToken(fields[10].second, key);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->useridx, 42);
    EXPECT_EQ(hero->hatkcount, 2);
    EXPECT_EQ(hero->hatkdmg, 111);
    EXPECT_EQ(hero->earned, 2);
    EXPECT_EQ(hero->healed, 10);
    const auto monster = protocol::readMonsterToken(fields[11].second, key);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->eatkcount, 2);
    EXPECT_EQ(monster->eatkdmg, 50);
    EXPECT_EQ(monster->earned, 2);
}
