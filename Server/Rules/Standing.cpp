/*
 * Derives the party's figures from the player's state. standing() only reads; settle() calls it
 * and writes HP, grade and power back into the player record. The party totals come first because
 * maximum HP, attack delay and power are worked out from them, while the grade goes back to the
 * heroes and their items.
 */
#include "Server/Rules/Standing.h"

#include "Server/Rules/Health.h"

#include <algorithm>
#include <cstdint>

namespace kvs
{
namespace
{

constexpr int kSlowestAttackMs = 1000;
constexpr int kFastestAttackMs = 500;
constexpr int kSpeedOfSlowestAttack = 50;

} // namespace

int grade(const PlayerState& state, const BaseData& base)
{
    const int top = base.topLevel();
    // Also keeps the division below from dividing by zero.
    if (top <= 0)
        return kLowestGrade;
    int best = 0;
    for (const HeroRecord& hero : state.heroes)
    {
        // A hero with a negative place does not count towards the grade.
        if (hero.place < 0)
            continue;
        int levels = 0;
        for (const int worn : hero.worn)
        {
            const auto item = std::find_if(state.items.begin(), state.items.end(),
                                           [&](const ItemRecord& i) { return i.idx == worn; });
            if (worn >= 0 && item != state.items.end())
                levels += item->level;
        }
        best = std::max(best, levels);
    }
    // The division rounds down: with six slots and a top level of 10, levels adding up to 30 give
    // 30 * 15 / 60 = 7 steps, so grade 8.
    const std::int64_t steps =
        static_cast<std::int64_t>(best) * (kHighestGrade - kLowestGrade) / (std::int64_t{kEquipmentSlots} * top);
    return static_cast<int>(std::clamp<std::int64_t>(kLowestGrade + steps, kLowestGrade, kHighestGrade));
}

double attackDelay(const HeroTotals& party)
{
    const std::int64_t speed = static_cast<std::int64_t>(party.base.spd) + party.added.spd;
    // Speed 50 or less gives 1000 ms, 300 gives 750 ms, and 550 or more gives 500 ms.
    const std::int64_t ms = std::clamp<std::int64_t>(kSlowestAttackMs - (speed - kSpeedOfSlowestAttack),
                                                     kFastestAttackMs, kSlowestAttackMs);
    return static_cast<double>(ms) / 1000;
}

int power(const HeroTotals& party)
{
    const StatBlock& b = party.base;
    const StatBlock& a = party.added;
    // Widening the first term makes the whole sum 64-bit, so it is clamped to int's range rather
    // than overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(b.atk) + a.atk + b.def + a.def + b.spd + a.spd + b.luk + a.luk;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
}

Standing standing(const PlayerState& state, const BaseData& base)
{
    Standing s;
    s.party = partyTotals(state, base);
    s.maxHp = maxHp(s.party);
    s.grade = grade(state, base);
    s.attackDelay = attackDelay(s.party);
    s.power = power(s.party);
    return s;
}

Standing settle(PlayerState& state, const BaseData& base, std::int64_t now)
{
    const Standing s = standing(state, base);
    PlayerRecord& p = state.player;
    // HP and its time form a pair: both go in and both are stored again, or later regeneration
    // would count from the wrong moment.
    const Vitals vitals = regenerated({p.nowHp, p.hpChangedAt}, s.maxHp, now);
    p.nowHp = vitals.hp;
    p.hpChangedAt = vitals.changedAt;
    p.grade = s.grade;
    p.power = s.power;
    return s;
}

} // namespace kvs
