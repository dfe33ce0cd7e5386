#include "Server/Rules/Starting.h"

#include "Server/Rules/Names.h"
#include "Server/Rules/Party.h"

namespace kvs
{
namespace
{

int roll(Random& random, const BonusRange& range)
{
    return range.max > range.min ? random.between(range.min, range.max) : range.min;
}

} // namespace

int itemTypeOfSlot(int heroType, int slot)
{
    return slot == 0 ? heroType : slot + 4;
}

std::optional<std::string> startingStateProblem(const BaseData& base)
{
    if (!base.hero(kFirstHeroType))
        return "the stage document has no \"HeroBase\" of type " + std::to_string(kFirstHeroType);
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
        if (const int type = itemTypeOfSlot(kFirstHeroType, slot); !base.item(type, 0))
            return "the item base document has no \"ItemBase\" of type " + std::to_string(type) + " at level 0";
    return std::nullopt;
}

StartingState startingState(const BaseData& base, Random& random, std::int64_t now)
{
    StartingState start;
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
    {
        ItemRecord item;
        item.type = itemTypeOfSlot(kFirstHeroType, slot);
        item.level = 0;
        if (const ItemKind* kind = base.item(item.type, 0))
            item.added = {roll(random, kind->atkAdded), roll(random, kind->defAdded), roll(random, kind->spdAdded),
                          roll(random, kind->lukAdded), roll(random, kind->hpAdded)};
        start.items.push_back(item);
        start.hero.worn.at(slot) = slot;
    }
    start.hero.place = 0;
    start.hero.type = kFirstHeroType;
    start.hero.level = 1;
    start.hero.hpChangedAt = now;

    // Number the items for the sums; the store renumbers them.
    std::vector<ItemRecord> numbered = start.items;
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].idx = static_cast<int>(i);
    start.hero.nowHp = maxHp(heroTotals(start.hero, numbered, base));

    PlayerRecord& player = start.player;
    player.name = std::string(kUnnamed);
    player.coin = kStartingGold;
    player.abpotion = kStartingPotions;
    player.pupotion = kStartingPotions;
    player.hppotion = kStartingPotions;
    player.level = 1;
    player.grade = 1;
    player.nowHp = start.hero.nowHp;
    player.hpChangedAt = now;
    player.createdAt = now;
    player.lastLoginAt = now;

    start.welcome.sender = "Kelvadore";
    start.welcome.message = "Welcome, hero! Here is some gold for your first steps.";
    start.welcome.messageKr = "환영합니다, 영웅님! 첫걸음을 위한 골드를 드립니다.";
    start.welcome.itemType = kMailGold;
    start.welcome.itemCount = kWelcomeGold;
    start.welcome.sentAt = now;
    return start;
}

} // namespace kvs
