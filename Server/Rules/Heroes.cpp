/*
 * Builds a new party member from the base data: one rolled item per slot, then the hero record
 * that wears them all. recruitProblem looks up the same hero type and level-0 items that recruit
 * needs, so it belongs before recruit, which reports no error itself. An item kind that recruit
 * cannot find simply leaves that item without rolled bonuses.
 */
#include "Server/Rules/Heroes.h"

#include "Server/Rules/Party.h"

namespace kvs
{
namespace
{

// An empty or inverted range gives its minimum and draws nothing from random.
int roll(Random& random, const BonusRange& range)
{
    return range.max > range.min ? random.between(range.min, range.max) : range.min;
}

} // namespace

std::optional<std::string> recruitProblem(const BaseData& base, int heroType)
{
    if (!base.hero(heroType))
        return "the stage document has no \"HeroBase\" of type " + std::to_string(heroType);
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
        if (!base.item(equipmentType(heroType, slot), 0))
            return "the item base document has no \"ItemBase\" of type " +
                   std::to_string(equipmentType(heroType, slot)) + " at level 0";
    return std::nullopt;
}

Recruit recruit(const BaseData& base, int heroType, Random& random, std::int64_t now)
{
    Recruit joining;
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
    {
        ItemRecord item;
        item.type = equipmentType(heroType, slot);
        item.level = 0;
        if (const ItemKind* kind = base.item(item.type, 0))
            item.added = {roll(random, kind->atkAdded), roll(random, kind->defAdded), roll(random, kind->spdAdded),
                          roll(random, kind->lukAdded), roll(random, kind->hpAdded)};
        joining.items.push_back(item);
        joining.hero.worn.at(slot) = slot;
    }
    joining.hero.place = placeOfHeroType(heroType);
    joining.hero.type = heroType;
    joining.hero.level = 1;
    joining.hero.hpChangedAt = now;

    // Number the items for the sums; the store renumbers them.
    std::vector<ItemRecord> numbered = joining.items;
    // heroTotals matches worn against idx, and the fresh items all have idx 0, so without numbers
    // slots 1 to 5 would count as empty and the starting HP would come out short.
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].idx = static_cast<int>(i);
    joining.hero.nowHp = maxHp(heroTotals(joining.hero, numbered, base));
    return joining;
}

} // namespace kvs
