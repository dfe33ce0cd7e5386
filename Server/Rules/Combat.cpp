/*
 * Works out the highest and lowest numbers a fight can yield and refuses battle reports that fall
 * outside them. heroSide first folds statistics, buffs and skills into one HeroSide; the hit and
 * blow functions derive bounds from it and a MonsterSide, and reportIsPossible holds a report and
 * the fight's running totals against those bounds. Nothing is rolled here: random terms are taken
 * at the end that widens the bound. No state is kept between calls.
 */
#include "Server/Rules/Combat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvs
{
namespace
{

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
__extension__ typedef __int128 Wide;

// A statistic after its union buff in percent, as the client applies it.
std::int64_t buffed(std::int64_t stat, int percent)
{
    // A buff of zero or less leaves the statistic as it is; 1000 with 15 percent gives 1150.
    return percent > 0 ? saturatingMulDiv(stat, std::int64_t{percent} + 100, 100) : stat;
}

// 99.5 % of a statistic, the share that the rolls work around.
std::int64_t share(std::int64_t stat)
{
    return saturatingMulDiv(stat, 995, 1000);
}

// A hero hit's base at its largest: the attack's own roll at its top, the defence's at its bottom.
std::int64_t largestBase(std::int64_t atk, std::int64_t monsterDef)
{
    // Defence counts as at least 10. With atk 1000 and monsterDef 200 the sum is 995 + 6 - 199 =
    // 802, so the base is 80. A strong defence makes it negative, so callers raise it to their own
    // minimum.
    const std::int64_t edef = std::max<std::int64_t>(monsterDef, 10);
    return saturatingSub(saturatingAdd(share(atk), atk / 200 + 1), share(edef)) / 10;
}

std::int64_t critical(std::int64_t damage, const HeroSide& hero)
{
    return saturatingAdd(saturatingMulDiv(damage, 150, 100), hero.addedAtk);
}

// The most a hit of this `t` (before the ±2 jitter) deals, critical or not.
std::int64_t mostOf(std::int64_t t, const HeroSide& hero)
{
    const std::int64_t hit = saturatingAdd(t, 2);
    // The larger is taken because a negative addedAtk could pull the critical below the plain hit.
    return hero.critChance > 0 ? std::max(hit, critical(hit, hero)) : hit;
}

std::int64_t mostSkillHit(const PartySkill& skill, const HeroSide& hero, const MonsterSide& monster)
{
    std::int64_t t = 0;
    if (skill.type == kSkillSword || skill.type == kSkillSpear)
        t = saturatingAdd(largestBase(hero.atk, monster.def), skill.value);
    else if (skill.type == kSkillHeal)
        t = largestBase(hero.atk, monster.def);
    else
    {
        // Values under 110 count as 110, so the attack is raised to at least 130 percent; 150
        // gives 250 percent.
        const std::int64_t v = std::max(skill.value, 110);
        const std::int64_t atk = saturatingMulDiv(hero.atk, (v - 100) * 3 + 100, 100);
        t = largestBase(atk, monster.def);
    }
    t = std::max<std::int64_t>(t, 18);
    // An arrow's damage is rounded up to a multiple of 6 before jitter and critical: 80 becomes
    // 84.
    if (skill.type == kSkillArrow && t % 6 != 0)
        t = saturatingAdd(t, 6 - t % 6);
    return mostOf(t, hero);
}

bool canFire(const PartySkill& skill)
{
    return skill.prob > 0;
}

} // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // A sum overflows only when both terms share a sign, so the sign of b tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kMost : kLeast;
    return sum;
}

std::int64_t saturatingSub(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    // Here a negative b pushes the result past the top, the reverse of addition.
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? kMost : kLeast;
    return difference;
}

std::int64_t saturatingMulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // The product of two 64-bit values fits in 128 bits, so only the quotient needs clamping.
    const Wide result = Wide{a} * b / c;
    return static_cast<std::int64_t>(std::clamp<Wide>(result, kLeast, kMost));
}

std::int64_t saturatingMul(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? kLeast : kMost;
    return product;
}

HeroSide heroSide(const HeroTotals& party, const UnionBuffs& buffs, std::vector<PartySkill> skills)
{
    HeroSide hero;
    // Widened before adding, so that the sum is made in 64 bits.
    hero.atk = buffed(std::int64_t{party.base.atk} + party.added.atk, buffs.atk);
    hero.def = buffed(std::int64_t{party.base.def} + party.added.def, buffs.def);
    hero.spd = buffed(std::int64_t{party.base.spd} + party.added.spd, buffs.spd);
    hero.addedAtk = party.added.atk;
    std::int64_t sumCrit = 0;
    std::int64_t sumAvoid = 0;
    for (const PartySkill& skill : skills)
    {
        sumCrit += skill.critical;
        sumAvoid += skill.avoid;
    }
    hero.critChance = 5 * std::int64_t{party.added.luk} + party.base.luk + 2 * sumCrit + buffs.cri;
    hero.avoidBonus = sumAvoid / 10 + buffs.avo;
    hero.maxHp = std::int64_t{party.base.hp} + party.added.hp;
    hero.skills = std::move(skills);
    return hero;
}

std::int64_t mostPlainHit(const HeroSide& hero, const MonsterSide& monster)
{
    return saturatingAdd(std::max<std::int64_t>(largestBase(hero.atk, monster.def), 3), 2);
}

std::int64_t mostHit(const HeroSide& hero, const MonsterSide& monster)
{
    std::int64_t most = mostOf(std::max<std::int64_t>(largestBase(hero.atk, monster.def), 3), hero);
    for (const PartySkill& skill : hero.skills)
        if (canFire(skill))
            most = std::max(most, mostSkillHit(skill, hero, monster));
    return most;
}

BlowRange blowRange(const HeroSide& hero, const MonsterSide& monster)
{
    const std::int64_t eatk = std::max<std::int64_t>(monster.atk, 10);
    const std::int64_t top = saturatingSub(saturatingAdd(share(eatk), eatk / 200 + 1), share(hero.def));
    // Each bound takes the one roll that stretches it: the monster's attack for the top, the
    // hero's defence for the bottom. Monster atk 1000 against hero def 200 gives 2380 to 2408; the
    // minimum of 10 gives 8 to 12.
    const std::int64_t bottom = saturatingSub(saturatingSub(share(eatk), share(hero.def)), hero.def / 200 + 1);
    return {std::max<std::int64_t>(saturatingMul(bottom, 3), 10) - 2,
            saturatingAdd(std::max<std::int64_t>(saturatingMul(top, 3), 10), 2)};
}

Avoidance avoidance(const HeroSide& hero, const MonsterSide& monster)
{
    // A blow lands unless the edge is above a roll of 0 to 1000.
    const std::int64_t edge = saturatingAdd(saturatingSub(hero.spd, monster.spd), hero.avoidBonus);
    if (edge <= 0)
        return Avoidance::Never;
    // An edge of exactly 1000 can still meet a roll of 1000, so only 1001 and more avoids every
    // blow.
    return edge > 1000 ? Avoidance::Always : Avoidance::Sometimes;
}

bool reportIsPossible(const HeroSide& hero, const MonsterSide& monster, const Report& report, const FightTotals& totals)
{
    // Every hit earns one gold and deals at least one.
    if (report.earned != report.hatkcount || report.hatkdmg < report.hatkcount)
        return false;
    const std::int64_t plain = mostPlainHit(hero, monster);
    // Within one report every hit may be a critical or a skill; cooldowns are held only against
    // the fight's totals below.
    if (report.hatkdmg > saturatingMul(report.hatkcount, mostHit(hero, monster)))
        return false;

    const BlowRange blow = blowRange(hero, monster);
    if (report.eatkdmg > saturatingMul(report.eatkcount, blow.most))
        return false;
    switch (avoidance(hero, monster))
    {
    case Avoidance::Never:
        if (report.eatkdmg < saturatingMul(report.eatkcount, blow.least))
            return false;
        break;
    case Avoidance::Always:
        if (report.eatkdmg != 0)
            return false;
        break;
    case Avoidance::Sometimes:
        break;
    }

    // Over the whole fight: hits come no faster than hands allow, criticals and skills wait for their cooldowns,
    // heals need a healer, and the monster strikes at its own pace.
    const std::int64_t window = saturatingAdd(std::max<std::int64_t>(totals.seconds, 0), kSlackSeconds);
    if (totals.hits > saturatingMul(kMostHitsPerSecond, window))
        return false;
    // Beyond plain hits, each cooldown allows one skill, critical or not, and one critical plain hit.
    const std::int64_t cooldowns = window / kCooldownSeconds + 1;
    std::int64_t skillMost = plain;
    for (const PartySkill& skill : hero.skills)
        if (canFire(skill))
            skillMost = std::max(skillMost, mostSkillHit(skill, hero, monster));
    const std::int64_t criticalMost = mostOf(plain - 2, hero); // the plain hit before its jitter, critical
    const std::int64_t skills = skillMost > plain ? std::min(totals.hits, cooldowns) : 0;
    const std::int64_t criticals = hero.critChance > 0 ? std::min(totals.hits, cooldowns) : 0;
    // Example: 40 hits in 8 seconds give a window of 10 and 3 cooldowns. With plain 82, skillMost
    // 100 and criticalMost 123, the limit is 40 * 82 + 3 * 18 + 3 * 41 = 3457.
    std::int64_t allowed = saturatingMul(totals.hits, plain);
    allowed = saturatingAdd(allowed, saturatingMul(skills, saturatingSub(skillMost, plain)));
    allowed = saturatingAdd(allowed, saturatingMul(criticals, saturatingSub(criticalMost, plain)));
    if (totals.damage > allowed)
        return false;

    // Stays 0 without a heal skill that can fire, and then any healing is refused.
    std::int64_t mostHeal = 0;
    for (const PartySkill& skill : hero.skills)
        if (skill.type == kSkillHeal && canFire(skill))
            mostHeal = std::max(mostHeal, saturatingMulDiv(hero.maxHp, std::clamp(skill.value, 1, 100), 100));
    if (totals.healed > saturatingMul(cooldowns, mostHeal))
        return false;

    // The first blow may come at once: a window of 10 seconds and a delay of 3 allow 3 + 1 = 4
    // blows. The lower limit of 0.1 keeps a zero delay from dividing by zero.
    const double blows = std::floor(static_cast<double>(window) / std::max(monster.atkdelay, 0.1)) + 1;
    return static_cast<double>(totals.blows) <= blows;
}

} // namespace kvs
