/*
 * Works out a dungeon fight's exchanges from the values passed in and a supplied random source.
 * HeroSideOf and MonsterSideOf turn stored records into two sides, which the roll functions read
 * together with the current HP. The rolls change neither side: new HP comes back in the result,
 * for use in the next roll. Results are added to BattleCounters, and BattleReportCall turns a set
 * of counters into a request with two check tokens.
 */
#include "Classes/Dungeon/CombatRules.h"

#include "Classes/State/ServerCall.h"
#include "Classes/State/UserData.h"
#include "Protocol/BattleToken.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

namespace combat
{
namespace
{

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
// Holds the sum, difference or product of two 64-bit values, so results can be clamped afterwards
// instead of checked beforehand.
__extension__ typedef __int128 Wide;

int64_t Clamp(Wide value)
{
    return static_cast<int64_t>(std::clamp<Wide>(value, kLeast, kMost));
}

// A statistic after its union buff in percent.
int64_t Buffed(int64_t stat, int percent)
{
    // A zero or negative percent changes nothing. A stat of 250 with 20 percent gives 250 * 120 /
    // 100 = 300.
    return percent > 0 ? MulDiv(stat, int64_t{percent} + 100, 100) : stat;
}

// The rolled heart of every blow: 99.5 % of the attack plus a roll of up to half a percent, less the same of the
// defence.
int64_t RolledDifference(int64_t attack, int64_t defence, const RandomIntSource& random)
{
    // An attack of 1,000 gives 995 plus a roll of 0 to 6. The two rolls stay in separate
    // statements because C++ does not fix the order in which function arguments are evaluated, and
    // the draw order matters.
    const int64_t attackRoll = Roll(random, attack / 200 + 1);
    const int64_t defenceRoll = Roll(random, defence / 200 + 1);
    return Sub(Sub(Add(MulDiv(attack, 995, 1000), attackRoll), MulDiv(defence, 995, 1000)), defenceRoll);
}

} // namespace

int64_t Add(int64_t a, int64_t b)
{
    return Clamp(Wide{a} + b);
}

int64_t Sub(int64_t a, int64_t b)
{
    return Clamp(Wide{a} - b);
}

int64_t Mul(int64_t a, int64_t b)
{
    return Clamp(Wide{a} * b);
}

int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // Only the quotient is clamped; clamping the product first would distort the ratio for large
    // values.
    return Clamp(Wide{a} * b / c);
}

int64_t Roll(const RandomIntSource& random, int64_t hi)
{
    // Clamped before the cast, so a large bound does not wrap; a negative one becomes 0 and keeps
    // the range valid.
    return random(0, static_cast<int>(std::clamp<int64_t>(hi, 0, INT_MAX)));
}

// ---- The two sides ----------------------------------------------------------------------------------------------

HeroSide HeroSideOf(const UserData& user)
{
    HeroSide hero;
    // Base and added parts are summed before the buff, so the percent raises both. The HP below
    // gets no buff.
    hero.atk = Buffed(int64_t{user.cacheBaseAtk} + user.cacheAddedAtk, user.cacheGuildAtk);
    hero.def = Buffed(int64_t{user.cacheBaseDef} + user.cacheAddedDef, user.cacheGuildDef);
    hero.spd = Buffed(int64_t{user.cacheBaseSpd} + user.cacheAddedSpd, user.cacheGuildSpd);
    hero.addedAtk = user.cacheAddedAtk;
    hero.baseLuk = user.cacheBaseLuk;
    hero.addedLuk = user.cacheAddedLuk;
    hero.guildCri = user.cacheGuildCri;
    hero.guildAvo = user.cacheGuildAvo;
    hero.maxHP = int64_t{user.cacheBaseHp} + user.cacheAddedHp;
    // Keeps the index below within the hero slots whatever count is stored.
    const int owned = std::clamp(user.heroCount, 0, kHeroSlots);
    for (const int place : user.activeHero)
    {
        if (place < 0)
            continue;
        for (int k = 0; k < owned; ++k)
        {
            const _HeroData& owner = user.heroes[k];
            // The search goes on after a match, so two owned records with the same index each add
            // an entry.
            if (owner.index != place)
                continue;
            const _HeroSkill& first = owner.skill[0];
            hero.party.push_back({first.type, first.value, first.avoid, first.critical, first.prob, owner.skillName[0],
                                  owner.skillNamekr[0]});
        }
    }
    return hero;
}

MonsterSide MonsterSideOf(const _DungeonMobState& mob)
{
    return {mob.atk, mob.def, mob.spd, mob.nowHP, mob.maxHP};
}

// ---- Hero attack ------------------------------------------------------------------------------------------------

std::optional<HeroAttack> RollHeroAttack(const HeroSide& hero, int64_t heroHP, const MonsterSide& monster,
                                         const Cooldowns& cooldowns, const RandomIntSource& random)
{
    // Returns before the first draw, so a refused attack uses up no random number.
    if (heroHP < kLeastHpToAttack || monster.nowHP <= 0)
        return std::nullopt;

    HeroAttack attack;
    attack.heroHP = heroHP;
    const int64_t edef = std::max<int64_t>(monster.def, 10);
    int64_t atk = hero.atk;

    // Each hero's skill fires with its prob in 200,001, tried in place order, at most one an attack.
    const int64_t r = random(0, kSkillRollTop);
    int64_t sumCrit = 0;
    // The skills share one roll. With probs of 3,000 and 2,000, a roll below 3,000 fires the
    // first, 3,000 to 4,999 the second, and a higher one neither.
    int64_t cumulative = 0;
    for (const PartySkill& skill : hero.party)
    {
        sumCrit = Add(sumCrit, skill.critical);
        // Skips the rest of the step instead of leaving the loop, because sumCrit must cover the
        // whole party even after a skill has fired or during the cooldown.
        if (attack.skill || cooldowns.skill > 0)
            continue;
        cumulative = Add(cumulative, skill.prob);
        if (r < cumulative)
            attack.skill = skill;
    }

    int64_t bonus = 0;
    if (attack.skill)
    {
        const PartySkill& skill = *attack.skill;
        attack.skillAmount = skill.value;
        if (skill.type == kSkillHeal)
        {
            const int64_t percent = std::clamp(skill.value, 1, 100);
            int64_t heal = MulDiv(hero.maxHP, percent, 100);
            attack.heroHP = std::max<int64_t>(0, Add(heroHP, heal));
            if (attack.heroHP > hero.maxHP)
            {
                // Takes the overshoot off: at 900 of 1,000 HP, a 20 percent heal of 200 reaches
                // 1,100, so 100 counts.
                heal = Sub(heal, Sub(attack.heroHP, hero.maxHP));
                attack.heroHP = hero.maxHP;
            }
            // HP that already stood above the maximum makes the remainder negative, which counts
            // as no healing.
            attack.healed = std::max<int64_t>(heal, 0);
            attack.skillAmount = attack.healed;
        }
        else if (skill.type == kSkillSword || skill.type == kSkillSpear)
            bonus = skill.value;
        else
        {
            // Reached by every type except heal, sword and spear. The part above 100 counts three
            // times: 120 gives 160 percent of the attack, and the floor of 110 gives at least 130.
            const int64_t v = std::max<int64_t>(skill.value, 110);
            atk = MulDiv(atk, (v - 100) * 3 + 100, 100);
        }
    }

    // Only a tenth of the difference counts, while a sword's or spear's bonus is added in full. A
    // heal also strikes, with the plain attack and no bonus.
    int64_t t = Add(RolledDifference(atk, edef, random) / 10, bonus);
    bool missed = false;
    if (attack.skill)
    {
        t = std::max<int64_t>(t, 18);
        // Rounds an arrow's damage up to a multiple of six, so 20 becomes 24; the jitter is
        // applied after this.
        if (attack.skill->type == kSkillArrow && t % 6 != 0)
            t = Add(t, 6 - t % 6);
    }
    else
        t = std::max<int64_t>(t, 3);
    // Shifts the damage by -2 to +2. As t is at least 3 here, a blow that lands does at least 1.
    const int64_t jitter = random(0, 4);
    // A monster faster by 300 escapes draws of 0 to 299; one that is no faster is not missed.
    if (!attack.skill)
        missed = Sub(monster.spd, hero.spd) > random(0, 1000);
    int64_t damage = missed ? 0 : Sub(Add(t, jitter), 2);

    attack.monsterHP = monster.nowHP;
    if (damage > 0)
    {
        attack.kind = kAttackHit;
        if (cooldowns.critical <= 0)
        {
            // Added luck of 100, base luck of 50, a party sum of 20 and a guild value of 10 give
            // 500 + 50 + 40 + 10 = 600 winning draws.
            const int64_t chance = Add(Add(Add(Mul(5, hero.addedLuk), hero.baseLuk), Mul(2, sumCrit)), hero.guildCri);
            if (random(0, kCriticalRollTop) < chance)
            {
                // The items' attack is added after the multiplication: 100 damage with 40 added
                // gives 190, not 210.
                damage = Add(MulDiv(damage, 150, 100), hero.addedAtk);
                attack.kind = kAttackCritical;
            }
        }
        attack.damage = damage;
        attack.monsterHP = std::max<int64_t>(Sub(monster.nowHP, damage), 0);
    }
    if (!attack.skill)
        attack.cell = random(0, kSlashCells - 1);
    return attack;
}

// ---- Monster blow -----------------------------------------------------------------------------------------------

std::optional<MonsterBlow> RollMonsterBlow(const HeroSide& hero, int64_t heroHP, const MonsterSide& monster,
                                           const RandomIntSource& random)
{
    // Any HP above 0 is enough here, so a hero too weak to strike can still be struck.
    if (monster.nowHP <= 0 || heroHP <= 0)
        return std::nullopt;
    const int64_t eatk = std::max<int64_t>(monster.atk, 10);
    // The difference is tripled here, not divided by ten as in the hero's attack. The floor of 10
    // holds even when defence exceeds attack, so a blow that lands takes at least 8.
    const int64_t base = std::max<int64_t>(Mul(RolledDifference(eatk, hero.def, random), 3), 10);
    const int64_t jitter = random(0, 4);
    int64_t sumAvoid = 0;
    for (const PartySkill& skill : hero.party)
        sumAvoid = Add(sumAvoid, skill.avoid);
    // Ten points of avoid count as one. An edge of 150 avoids the blow for draws of 0 to 149.
    const int64_t edge = Add(Add(Sub(hero.spd, monster.spd), sumAvoid / 10), hero.guildAvo);
    const bool lands = edge <= random(0, 1000);

    MonsterBlow blow;
    blow.damage = lands ? Sub(Add(base, jitter), 2) : 0;
    // Also brings HP above the maximum down to it. The inner max keeps the bounds in order, since
    // std::clamp needs the lower one not to exceed the upper.
    blow.heroHP = std::clamp<int64_t>(Sub(heroHP, blow.damage), 0, std::max<int64_t>(hero.maxHP, 0));
    return blow;
}

// ---- Counters and the report ------------------------------------------------------------------------------------

void BattleCounters::add(const HeroAttack& attack)
{
    healed = Add(healed, attack.healed);
    if (attack.damage <= 0)
        return;
    hatkcount = Add(hatkcount, 1);
    hatkdmg = Add(hatkdmg, attack.damage);
    // Rises by one for each hit that lands, whatever its damage.
    earned = Add(earned, 1);
}

void BattleCounters::add(const MonsterBlow& blow)
{
    // An avoided blow is counted too, with damage 0, whereas the hero's misses are left out.
    eatkcount = Add(eatkcount, 1);
    eatkdmg = Add(eatkdmg, blow.damage);
}

void BattleCounters::dropHeroSide()
{
    // The monster side's two counters stay for the next report.
    hatkcount = hatkdmg = earned = healed = 0;
}

BattleCounters BattleCounters::take()
{
    return std::exchange(*this, BattleCounters{});
}

ServerCall BattleReportCall(const BattleReport& report)
{
    const UserData& user = UserData::getInstance();
    const BattleCounters& c = report.counters;
    const std::string& key = UserData::scrambleSettings().key;
    // Both tokens are built from the values sent as fields below and must stay in step with them.
    // The earned count goes into both, the healed amount only into this one.
    const std::string check = protocol::heroToken({user.useridx, c.hatkcount, c.hatkdmg, c.earned, c.healed}, key);
    const std::string echeck = protocol::monsterToken({user.useridx, c.eatkcount, c.eatkdmg, c.earned}, key);
    ServerCall call(protocol::kPageBattleReport, "battle_v2");
    call.player()
        .guest()
        .field("dunidx", report.dungeonIndex)
        .field("ah", report.autoheal)
        .field("hatkcount", c.hatkcount)
        .field("hatkdmg", c.hatkdmg)
        .field("earned", c.earned)
        .field("eatkcount", c.eatkcount)
        .field("eatkdmg", c.eatkdmg)
        .field("healed", c.healed)
        .field("check", check)
        .field("echeck", echeck);
    return call;
}

// ---- Bars -------------------------------------------------------------------------------------------------------

std::optional<int64_t> HpShare(int64_t nowHP, int64_t maxHP)
{
    if (maxHP <= 0)
        return std::nullopt;
    return MulDiv(nowHP, 100, maxHP);
}

std::optional<int64_t> MonsterHpPercent(int64_t nowHP, int64_t maxHP)
{
    auto percent = HpShare(nowHP, maxHP);
    if (!percent)
        return std::nullopt;
    *percent = std::min<int64_t>(*percent, 100);
    // Truncation turns 5 of 1,000 HP into 0 percent, which would show an empty bar for a living
    // monster.
    if (nowHP > 0 && *percent == 0)
        *percent = 1;
    return percent;
}

std::optional<int64_t> HeroHpPercent(int64_t nowHP, int64_t maxHP)
{
    auto percent = HpShare(nowHP, maxHP);
    if (!percent)
        return std::nullopt;
    *percent = std::min<int64_t>(*percent, 100);
    if (nowHP > 0)
        *percent = std::max<int64_t>(*percent, 1);
    return percent;
}

int BarPercent(int64_t percent)
{
    // HpShare has no bounds of its own and can give 130 or -5; clamping first also makes the cast
    // to int exact.
    return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

} // namespace combat
