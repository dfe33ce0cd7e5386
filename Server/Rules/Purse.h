#pragma once

#include "Server/Rules/Starting.h"

#include <climits>
#include <cstdint>

namespace kvs
{

// What the shop, the roulette and the mail box pay into and take from: the player's gold, potions and roulette
// pockets. Counts stop at the largest int rather than wrap; gold is 64 bits.
struct Purse
{
    std::int64_t coin = 0;
    int abpotion = 0;
    int pupotion = 0;
    int pockets = 0;
};

inline int addCount(int count, std::int64_t more)
{
    const std::int64_t sum = static_cast<std::int64_t>(count) + more;
    return sum > INT_MAX ? INT_MAX : (sum < 0 ? 0 : static_cast<int>(sum));
}

inline std::int64_t addGold(std::int64_t coin, std::int64_t more)
{
    return more > 0 && coin > INT64_MAX - more ? INT64_MAX : coin + more;
}

// A mail's item or a prize of that kind paid into the purse; a kind the purse does not hold pays nothing.
Purse pay(Purse purse, int mailItem, std::int64_t count);

// Gold as the pop-ups read it: a 32-bit int.
inline int clientGold(std::int64_t coin)
{
    return coin > INT_MAX ? INT_MAX : static_cast<int>(coin);
}

} // namespace kvs
