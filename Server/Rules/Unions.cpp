/*
 * Computes a union's capacity, prices, buff bonuses and fund splits from the arguments and one
 * constant table; nothing here touches stored data, and the time comes in as `now`. unionBonus
 * folds the running buffs into one UnionBonus, whose percentages withBonus can apply to an amount.
 * Out-of-range levels, offers and amounts are clamped or answered with an empty result, not
 * thrown.
 */
#include "Server/Rules/Unions.h"

#include <algorithm>

namespace kvs
{

int unionCapacity(int level)
{
    // Levels outside the range count as the nearest end: -1 holds 10 as level 0 does, and 12 holds
    // 28 as level 9 does.
    return 10 + 2 * std::clamp(level, 0, kUnionTopLevel);
}

std::optional<std::int64_t> levelUpPrice(int level)
{
    if (level < 0 || level >= kUnionTopLevel)
        return std::nullopt;
    // Level 0 pays 50000 and level 8, the last that can rise, 450000.
    return 50000 * static_cast<std::int64_t>(level + 1);
}

int donationPoints(std::int64_t gold)
{
    // Clamping before the cast keeps the result within int. 250 gold earns 2 points, and a
    // negative amount 0.
    return static_cast<int>(std::clamp<std::int64_t>(gold / 100, 0, 1000000000));
}

const std::array<BuffOffer, kBuffTypes>& buffOffers()
{
    static const std::array<BuffOffer, kBuffTypes> kOffers{{
        {0, kBuffAttack, 10, 24, 30000, "Attack +10%", "공격력 +10%"},
        {1, kBuffDefence, 10, 24, 30000, "Defence +10%", "방어력 +10%"},
        {2, kBuffAgility, 10, 24, 30000, "Agility +10%", "민첩 +10%"},
        {3, kBuffLuck, 10, 24, 20000, "Luck +10%", "운 +10%"},
        {4, kBuffExperience, 20, 12, 40000, "Experience +20%", "경험치 +20%"},
        {5, kBuffGold, 20, 12, 40000, "Gold +20%", "골드 +20%"},
        {6, kBuffCritical, 10, 168, 100000, "Critical +10", "크리티컬 +10"},
    }};
    return kOffers;
}

const BuffOffer* buffOffer(int idx)
{
    if (idx < 0 || idx >= kBuffTypes)
        return nullptr;
    // Looks up by position, so the table must keep the offer with idx k at place k.
    return &buffOffers().at(static_cast<std::size_t>(idx));
}

bool buffActive(const UnionBuff& buff, std::int64_t now)
{
    return buff.endsAt > now;
}

UnionBonus unionBonus(const std::vector<UnionBuff>& buffs, std::int64_t now)
{
    UnionBonus bonus;
    for (const UnionBuff& buff : buffs)
    {
        if (!buffActive(buff, now))
            continue;
        int* slot = nullptr;
        switch (buff.type)
        {
        case kBuffAttack:
            slot = &bonus.atk;
            break;
        case kBuffDefence:
            slot = &bonus.def;
            break;
        case kBuffAgility:
            slot = &bonus.spd;
            break;
        case kBuffLuck:
            slot = &bonus.luk;
            break;
        case kBuffExperience:
            slot = &bonus.exp;
            break;
        case kBuffGold:
            slot = &bonus.gold;
            break;
        case kBuffCritical:
            slot = &bonus.cri;
            break;
        default:
            break;
        }
        // Buffs of one kind do not add up: running ones of 10 and 20 give 20. An unknown type has
        // no slot and is skipped.
        if (slot)
            *slot = std::max(*slot, buff.value);
    }
    return bonus;
}

std::int64_t withBonus(std::int64_t amount, int percent)
{
    if (percent <= 0 || amount <= 0)
        return amount;
    // Taking whole hundreds and the rest apart avoids the large product amount * percent and still
    // rounds down once: 250 at 10 percent is 250 + 20 + 5 = 275.
    return amount + amount / 100 * percent + amount % 100 * percent / 100;
}

std::vector<std::int64_t> dissolutionShares(std::int64_t funds, std::size_t members)
{
    std::vector<std::int64_t> shares(members, 0);
    if (members == 0 || funds <= 0)
        return shares;
    const auto n = static_cast<std::int64_t>(members);
    // 11 gold among 3 members gives 4, 4 and 3.
    for (std::size_t k = 0; k < members; ++k)
        shares[k] = funds / n + (static_cast<std::int64_t>(k) < funds % n ? 1 : 0);
    return shares;
}

std::int64_t expulsionRefund(std::int64_t donated, std::int64_t funds)
{
    return std::clamp<std::int64_t>(std::min(donated, funds), 0, INT64_MAX);
}

} // namespace kvs
