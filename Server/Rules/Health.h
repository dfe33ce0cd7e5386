#pragma once

#include <cstdint>

namespace kvs
{

// HP comes back one point a second of server time and stops at the maximum; what the player is missing can be
// bought back at this price a point.
inline constexpr int kGoldPerHp = 5;

struct Vitals
{
    int hp = 0;
    std::int64_t changedAt = 0;
};

// The HP at `now`: never above the maximum (a maximum that has fallen takes the HP down with it), never below 0,
// and 0 when the maximum is 0 or less. A clock that went back gives nothing and keeps the time of the change.
Vitals regenerated(const Vitals& vitals, int maxHp, std::int64_t now);

// The gold that fills the HP to the maximum.
std::int64_t recoveryCost(int hp, int maxHp);

} // namespace kvs
