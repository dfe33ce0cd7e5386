#pragma once

#include "Server/Rules/Party.h"
#include "Server/Rules/Skills.h"

#include <cstdint>
#include <vector>

namespace kvs
{

// The client fights and reports what happened; the server knows the same rules and refuses what they cannot give.
// Everything here is 64-bit and saturates, so that no statistic, however large, wraps into a small number.

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t saturatingSub(std::int64_t a, std::int64_t b);
std::int64_t saturatingMul(std::int64_t a, std::int64_t b);
// a * b / c, truncated toward zero, without overflowing on the way; c is positive.
std::int64_t saturatingMulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

// Touches and the automatic attack together; faster than any thumb.
inline constexpr std::int64_t kMostHitsPerSecond = 20;
// The server's clock counts whole seconds and the client's report leaves a moment after the blow.
inline constexpr std::int64_t kSlackSeconds = 2;
// A critical hit and a skill each wait this long before the next.
inline constexpr std::int64_t kCooldownSeconds = 5;

// The first skill of a hero in the party; a hero in two places counts twice.
struct PartySkill
{
    int type = 0;
    int value = 0;
    int avoid = 0;
    int critical = 0;
    int prob = 0;
};

// Union buffs in percent (attack, defence, speed) and points (critical, avoid).
struct UnionBuffs
{
    int atk = 0;
    int def = 0;
    int spd = 0;
    int cri = 0;
    int avo = 0;
};

// The hero side as the client computes it from the user document.
struct HeroSide
{
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t spd = 0;
    std::int64_t addedAtk = 0;   // a critical hit adds the items' attack bonus
    std::int64_t critChance = 0; // out of 50,001
    std::int64_t avoidBonus = 0; // added to the speed difference when a blow is avoided
    std::int64_t maxHp = 0;
    std::vector<PartySkill> skills;
};

HeroSide heroSide(const HeroTotals& party, const UnionBuffs& buffs, std::vector<PartySkill> skills);

struct MonsterSide
{
    std::int64_t atk = 0;
    std::int64_t def = 0;
    std::int64_t spd = 0;
    double atkdelay = 3;
};

// The most one hero hit can deal: plain and not critical, or any hit at all.
std::int64_t mostPlainHit(const HeroSide& hero, const MonsterSide& monster);
std::int64_t mostHit(const HeroSide& hero, const MonsterSide& monster);

// A monster blow that lands deals from `least` to `most`.
struct BlowRange
{
    std::int64_t least = 0;
    std::int64_t most = 0;
};
BlowRange blowRange(const HeroSide& hero, const MonsterSide& monster);

enum class Avoidance
{
    Never,
    Sometimes,
    Always,
};
Avoidance avoidance(const HeroSide& hero, const MonsterSide& monster);

// One battle report's counters.
struct Report
{
    std::int64_t hatkcount = 0;
    std::int64_t hatkdmg = 0;
    std::int64_t earned = 0;
    std::int64_t healed = 0;
    std::int64_t eatkcount = 0;
    std::int64_t eatkdmg = 0;
};

// What the fight has reported so far, this report included, and how long it has lasted.
struct FightTotals
{
    std::int64_t seconds = 0;
    std::int64_t hits = 0;
    std::int64_t damage = 0;
    std::int64_t healed = 0;
    std::int64_t blows = 0;
};

// Whether the rules can give this report, after the fight's earlier ones. Counters are never negative here.
bool reportIsPossible(const HeroSide& hero, const MonsterSide& monster, const Report& report,
                      const FightTotals& totals);

} // namespace kvs
