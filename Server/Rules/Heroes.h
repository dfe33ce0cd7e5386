#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvs
{

inline constexpr int kHeroTypes = 5;
// Types 0 to 4 are the weapons of the five hero types; 5 to 9 are worn by every hero.
inline constexpr int kFirstCommonItemType = 5;

// The item type that a hero of `heroType` wears in equipment slot `slot`: its own weapon first, then the five
// pieces that everyone wears.
inline int equipmentType(int heroType, int slot)
{
    return slot == 0 ? heroType : kFirstCommonItemType + slot - 1;
}

// Party place n holds the hero of type n.
inline int placeOfHeroType(int heroType)
{
    return heroType;
}

// What the base data lacks for a hero of this type to join, if anything.
std::optional<std::string> recruitProblem(const BaseData& base, int heroType);

// A hero that joins the party: in its place, at level 1 and at full health, wearing the level-0 item of each of
// its six slots with bonuses rolled within their ranges. `hero.worn` holds positions in `items` until the store
// gives the items their numbers.
struct Recruit
{
    HeroRecord hero;
    std::vector<ItemRecord> items;
};
Recruit recruit(const BaseData& base, int heroType, Random& random, std::int64_t now);

} // namespace kvs
