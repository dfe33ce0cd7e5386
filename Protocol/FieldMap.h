#pragma once

#include <cstdint>

namespace protocol
{

// The field war's map, as the game draws it and the server decides it. A territory's owner number says whose it
// is: above 0 the player's own, 0 an enemy's, below 0 nobody's. Each territory names up to six neighbours by
// territory index; -1 fills the unused places. Territories whose picture is the castle are the player's for good.

inline constexpr int kFieldSlots = 20;
inline constexpr int kTerritoryNeighbours = 6;
inline constexpr int kCastleIcon = 99;

constexpr bool isOwnTerritory(int owner)
{
    return owner > 0;
}
constexpr bool isEnemyTerritory(int owner)
{
    return owner == 0;
}
constexpr bool isNobodysTerritory(int owner)
{
    return owner < 0;
}

// An enemy's or nobody's territory may be attacked, when it touches one of the player's.
constexpr bool isAttackableTerritory(int owner)
{
    return owner <= 0;
}

// Two neighbours form a border when one is the player's and the other an enemy's; nobody's land borders nothing.
constexpr bool isBorder(int ownerA, int ownerB)
{
    return (isOwnTerritory(ownerA) && isEnemyTerritory(ownerB)) || (isEnemyTerritory(ownerA) && isOwnTerritory(ownerB));
}

// Calls `visit(neighbour)` for each neighbour of `territory` that exists, in the order the territory names them.
// `find(index)` returns a pointer to the territory of that index in the same field, or null. Any record with
// `closed` (six ints), `owner` and `icon` will do: the game's records and the server's alike.
template <class Territory, class Find, class Visit>
void forEachNeighbour(const Territory& territory, Find&& find, Visit&& visit)
{
    for (int i = 0; i < kTerritoryNeighbours; ++i)
    {
        const int index = territory.closed[i];
        if (index < 0)
            continue;
        if (const auto* neighbour = find(index))
            visit(*neighbour);
    }
}

struct BorderState
{
    bool hasBorder = false;  // at least one neighbour across a border
    bool allCastles = false; // every neighbour across a border is a castle (only true when hasBorder)
};

template <class Territory, class Find> BorderState borderOf(const Territory& territory, Find&& find)
{
    BorderState state;
    bool onlyCastles = true;
    forEachNeighbour(territory, find,
                     [&](const auto& neighbour)
                     {
                         if (!isBorder(territory.owner, neighbour.owner))
                             return;
                         state.hasBorder = true;
                         if (neighbour.icon != kCastleIcon)
                             onlyCastles = false;
                     });
    state.allCastles = state.hasBorder && onlyCastles;
    return state;
}

// The attack rule: a territory can be attacked from the first of its neighbours that is the player's own.
// Returns that neighbour's index, or -1 when the territory is the player's or touches none of the player's.
template <class Territory, class Find> int attackingNeighbour(const Territory& territory, Find&& find)
{
    if (!isAttackableTerritory(territory.owner))
        return -1;
    for (int i = 0; i < kTerritoryNeighbours; ++i)
    {
        const int index = territory.closed[i];
        if (index < 0)
            continue;
        const auto* neighbour = find(index);
        if (neighbour != nullptr && isOwnTerritory(neighbour->owner))
            return index;
    }
    return -1;
}

template <class Territory, class Find> bool canAttack(const Territory& territory, Find&& find)
{
    return attackingNeighbour(territory, find) >= 0;
}

// The gold an instant battle costs, before the cooldown is over: 10,000 more for each one already paid for in the
// field this week (the field's first item-use count). Kept within what a purse can hold.
inline constexpr int kInstantBattleStep = 10000;
inline constexpr int kInstantBattleMaxPrice = 2000000000;

constexpr int instantBattlePrice(int instantBattlesUsed)
{
    const std::int64_t used = instantBattlesUsed < 0 ? 0 : instantBattlesUsed;
    const std::int64_t price = (used + 1) * kInstantBattleStep;
    return price > kInstantBattleMaxPrice ? kInstantBattleMaxPrice : static_cast<int>(price);
}

// A territory's hit-point gauge in percent: 0..99 while it is hurt, nothing to show (-1) when it is whole or has
// no hit points at all.
constexpr double hitPointGauge(int nowHP, int hp)
{
    if (hp <= 0 || nowHP >= hp)
        return -1;
    const double percent = static_cast<double>(nowHP) * 100.0 / static_cast<double>(hp);
    if (percent > 99)
        return 99;
    return percent <= 0 ? 0 : percent;
}

} // namespace protocol
