/*
 * Works out health on demand from a stored value and the time it was stored, without changing
 * either.
 */
#include "Server/Rules/Health.h"

#include <algorithm>

namespace kvs
{

Vitals regenerated(const Vitals& vitals, int maxHp, std::int64_t now)
{
    const std::int64_t at = std::max(now, vitals.changedAt);
    if (maxHp <= 0)
        return {0, at};
    const std::int64_t hp = std::clamp<std::int64_t>(vitals.hp, 0, maxHp);
    const std::int64_t gained = std::max<std::int64_t>(now - vitals.changedAt, 0);
    return {static_cast<int>(std::min<std::int64_t>(hp + gained, maxHp)), at};
}

// The cast widens before the subtraction, so extreme values cannot overflow int; 40 of 100 HP
// costs 300.
std::int64_t recoveryCost(int hp, int maxHp)
{
    return std::max<std::int64_t>(static_cast<std::int64_t>(maxHp) - hp, 0) * kGoldPerHp;
}

} // namespace kvs
