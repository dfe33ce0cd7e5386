#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Rules/Records.h"

#include <vector>

namespace kvs
{

// A hero's statistics: `base` is the hero kind's plus the worn items' own, `added` the items' rolled bonuses.
struct HeroTotals
{
    StatBlock base;
    StatBlock added;
};

HeroTotals heroTotals(const HeroRecord& hero, const std::vector<ItemRecord>& items, const BaseData& base);

// The party's sums, which the main menu shows as the player's statistics and HP.
HeroTotals partyTotals(const PlayerState& state, const BaseData& base);

inline int maxHp(const HeroTotals& totals)
{
    return totals.base.hp + totals.added.hp;
}

int experienceForNextLevel(int level);

// Hero pictures are numbered from 1 by hero type.
inline int heroIcon(int type)
{
    return type + 1;
}

} // namespace kvs
