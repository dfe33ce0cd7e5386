/*
 * Adds statistics up in two stages, worn items into a hero and heroes into the party, keeping base
 * and added apart throughout.
 */
#include "Server/Rules/Party.h"

#include <algorithm>

namespace kvs
{
namespace
{

void add(StatBlock& sum, const StatBlock& more)
{
    sum.atk += more.atk;
    sum.def += more.def;
    sum.spd += more.spd;
    sum.luk += more.luk;
    sum.hp += more.hp;
}

} // namespace

HeroTotals heroTotals(const HeroRecord& hero, const std::vector<ItemRecord>& items, const BaseData& base)
{
    HeroTotals totals;
    if (const HeroKind* kind = base.hero(hero.type))
        totals.base = kind->stats;
    for (const int worn : hero.worn)
    {
        const auto item = std::find_if(items.begin(), items.end(), [&](const ItemRecord& i) { return i.idx == worn; });
        // An empty slot, or an idx missing from the list, adds nothing.
        if (worn < 0 || item == items.end())
            continue;
        // Without a matching kind the item's own stats are left out, but its rolled bonuses still
        // count.
        if (const ItemKind* kind = base.item(item->type, item->level))
            add(totals.base, kind->stats);
        add(totals.added, item->added);
    }
    return totals;
}

HeroTotals partyTotals(const PlayerState& state, const BaseData& base)
{
    HeroTotals party;
    for (const HeroRecord& hero : state.heroes)
        if (hero.place >= 0)
        {
            const HeroTotals totals = heroTotals(hero, state.items, base);
            add(party.base, totals.base);
            add(party.added, totals.added);
        }
    return party;
}

int experienceForNextLevel(int level)
{
    // Level 7 needs 700. Levels below 1 count as 1, so the step is not zero or negative there,
    // which the loop in addExperience needs to make progress.
    return 100 * std::max(level, 1);
}

} // namespace kvs
