/*
 * Improves items in two ways, raising the level by upgrading and the bonuses by enchanting.
 * upgradeAttempt or enchantAttempt gives a refusal or the odds after potions, drawOutcome picks an
 * outcome from such odds, and upgraded or enchanted applies it to a copy of the item, from which
 * the notice functions decide whether there is news. Nothing here charges the wallet; an Attempt
 * only reports the price and which potions are spent. Outcome codes index the odds and are also
 * compared by order, so their numbering matters.
 */
#include "Server/Rules/Reinforce.h"

#include <algorithm>
#include <numeric>

namespace kvs
{
namespace
{

// The five bonuses of an item with the ranges of its kind, in the order of the notices' sub-types (1 attack to
// 5 HP).
struct Bonus
{
    // A reference into the item given to bonuses: writing here changes that item, which must
    // outlive the Bonus.
    int& value;
    const BonusRange& range;
};

std::array<Bonus, 5> bonuses(ItemRecord& item, const ItemKind& kind)
{
    StatBlock& a = item.added;
    return {Bonus{a.atk, kind.atkAdded}, Bonus{a.def, kind.defAdded}, Bonus{a.spd, kind.spdAdded},
            Bonus{a.luk, kind.lukAdded}, Bonus{a.hp, kind.hpAdded}};
}

bool grows(const Bonus& bonus)
{
    // A maximum of 0 means the kind does not offer this bonus; a value already at or above the
    // maximum has no room left.
    return bonus.range.max > 0 && bonus.value < bonus.range.max;
}

// The first refusal wins, potions before gold, so a player short of both is told about the potion.
// The odds are filled in only when nothing is refused.
Attempt finish(int price, const Wallet& wallet, const Odds& table, bool antiBreak, bool probUp)
{
    Attempt attempt;
    attempt.price = price;
    if (antiBreak && wallet.antiBreakPotions < 1)
        attempt.refusal = kOutcomeNoAntiBreakPotion;
    else if (probUp && wallet.probUpPotions < 1)
        attempt.refusal = kOutcomeNoProbUpPotion;
    else if (wallet.coin < price)
        attempt.refusal = kOutcomeNotEnoughGold;
    else
        attempt.odds = applyPotions(table, antiBreak, probUp);
    return attempt;
}

} // namespace

AppliedOdds applyPotions(const Odds& table, bool antiBreak, bool probUp)
{
    AppliedOdds applied{table, false, false};
    Odds& odds = applied.odds;
    // With no weight on losing levels there is nothing to prevent, and the potion is not spent.
    // Otherwise that weight moves to plain failure, leaving the total as it was.
    if (antiBreak && odds[kOutcomeLevelDown] + odds[kOutcomeReset] > 0)
    {
        odds[kOutcomeFailure] += odds[kOutcomeLevelDown] + odds[kOutcomeReset];
        odds[kOutcomeLevelDown] = 0;
        odds[kOutcomeReset] = 0;
        applied.spendsAntiBreak = true;
    }
    if (probUp)
    {
        int moving = kProbUpBonus;
        // Plain failure gives up its weight first, then level down, then reset. If the bonus were
        // 10 and the weights 4, 3 and 5, they would give 4, 3 and 3. Running after the anti-break
        // step matters, because failure has then already absorbed the other two.
        for (const int failure : {kOutcomeFailure, kOutcomeLevelDown, kOutcomeReset})
        {
            const int taken = std::min(moving, odds.at(failure));
            odds.at(failure) -= taken;
            odds[kOutcomeSuccess] += taken;
            moving -= taken;
        }
        // Spent as soon as part of the bonus has moved; kept when there was no failure weight to
        // take.
        applied.spendsProbUp = moving < kProbUpBonus;
    }
    return applied;
}

int drawOutcome(const Odds& odds, Random& random)
{
    const int total = std::accumulate(odds.begin(), odds.end(), 0);
    if (total <= 0)
        return kOutcomeFailure;
    // Walks the weights in code order: with 70, 20 and 10, a draw of 75 passes the first, becomes
    // 5 and falls in the second. The weights need not add up to 100.
    int draw = random.between(0, total - 1);
    for (int outcome = 0; outcome < kOutcomeCount; ++outcome)
    {
        if (draw < odds.at(outcome))
            return outcome;
        draw -= odds.at(outcome);
    }
    return kOutcomeFailure;
}

Attempt upgradeAttempt(const ItemRecord& item, const BaseData& base, const Wallet& wallet, bool antiBreak, bool probUp)
{
    const ItemKind* kind = base.item(item.type, item.level);
    // A missing kind or a price of 0 or less is reported just like an item at its top level.
    if (!kind || kind->upgradePrice <= 0 || item.level >= base.topLevel(item.type))
        return {kOutcomeAtTop, 0, {}};
    return finish(kind->upgradePrice, wallet, kind->odds, antiBreak, probUp);
}

Attempt enchantAttempt(const ItemRecord& item, const BaseData& base, const Wallet& wallet, bool antiBreak, bool probUp)
{
    const ItemKind* kind = base.item(item.type, item.level);
    if (!kind || kind->enchantPrice <= 0)
        return {kOutcomeNotEnchantable, 0, {}};
    if (!canGrow(item, base))
        return {kOutcomeAtTop, 0, {}};
    return finish(kind->enchantPrice, wallet, kind->odds, antiBreak, probUp);
}

bool canGrow(const ItemRecord& item, const BaseData& base)
{
    const ItemKind* kind = base.item(item.type, item.level);
    if (!kind)
        return false;
    // bonuses needs an item it may refer to for writing, so a copy stands in for the const one.
    ItemRecord copy = item;
    const auto all = bonuses(copy, *kind);
    return std::any_of(all.begin(), all.end(), grows);
}

ItemRecord upgraded(const ItemRecord& item, int outcome, const BaseData& base)
{
    ItemRecord after = item;
    // An item already above the table's top keeps its level on success instead of being pulled
    // down.
    const int top = std::max(base.topLevel(item.type), item.level);
    switch (outcome)
    {
    case kOutcomeLevelDown:
        after.level = std::max(item.level - 1, 0);
        break;
    case kOutcomeReset:
        after.level = 0;
        break;
    case kOutcomeSuccess:
    case kOutcomeGreatSuccess:
    case kOutcomeSuperSuccess:
        // Success gains one level and each code above it one more, up to the top: level 8 with a
        // code two above success would reach 11, but stops at a top of 10.
        after.level = std::min(item.level + outcome - kOutcomeSuccess + 1, top);
        break;
    default:
        break;
    }
    // After a drop the bonuses must fit the lower level's ranges: 12 becomes 9 where the maximum
    // is 9. Bonus is copied in the loop, yet its reference still writes to after.
    if (after.level < item.level)
        if (const ItemKind* kind = base.item(after.type, after.level))
            for (Bonus bonus : bonuses(after, *kind))
                bonus.value = std::min(bonus.value, bonus.range.max);
    return after;
}

ItemRecord enchanted(const ItemRecord& item, int outcome, const BaseData& base, Random& random)
{
    ItemRecord after = item;
    const ItemKind* kind = base.item(item.type, item.level);
    if (!kind)
        return after;
    for (Bonus bonus : bonuses(after, *kind))
    {
        // Losing outcomes wipe all five bonuses, while a plain failure matches no branch and
        // changes nothing. Success draws from the current value upwards, so 4 in a range of 2 to 9
        // draws from 4 to 9; the greater successes go straight to the maximum.
        if (outcome == kOutcomeLevelDown || outcome == kOutcomeReset)
            bonus.value = 0;
        else if (outcome == kOutcomeSuccess && grows(bonus))
            bonus.value = random.between(std::max(bonus.value, bonus.range.min), bonus.range.max);
        else if ((outcome == kOutcomeGreatSuccess || outcome == kOutcomeSuperSuccess) && grows(bonus))
            bonus.value = bonus.range.max;
    }
    return after;
}

std::optional<NoticeRecord> upgradeNotice(std::string_view player, const ItemRecord& after, int outcome,
                                          const BaseData& base, std::int64_t now)
{
    if (outcome < kOutcomeSuccess || after.level < kNotableUpgradeLevel)
        return std::nullopt;
    const ItemKind* kind = base.item(after.type, after.level);
    // A level without a kind is still announced, with an empty item name.
    return NoticeRecord{0, std::string(player), kind ? kind->namekr : "", kUpgradeNoticeType, 0, after.level, now};
}

std::optional<NoticeRecord> enchantNotice(std::string_view player, const ItemRecord& after, int outcome,
                                          const BaseData& base, std::int64_t now)
{
    const ItemKind* kind = base.item(after.type, after.level);
    if (outcome < kOutcomeGreatSuccess || !kind)
        return std::nullopt;
    // The notice names the biggest bonus.
    ItemRecord copy = after;
    const auto all = bonuses(copy, *kind);
    // max_element returns the first of equal values, so attack 5 and HP 5 are announced as attack,
    // sub-type 1.
    const auto biggest =
        std::max_element(all.begin(), all.end(), [](const Bonus& a, const Bonus& b) { return a.value < b.value; });
    if (biggest->value <= 0)
        return std::nullopt;
    const int sub = static_cast<int>(biggest - all.begin()) + 1;
    return NoticeRecord{0, std::string(player), kind->namekr, kEnchantNoticeType, sub, biggest->value, now};
}

} // namespace kvs
