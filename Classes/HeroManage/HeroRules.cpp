/*
 * Computes what the main menu shows from the values it is given: lookups from party place to hero
 * to worn item, HP regeneration, label texts and the choice of ticker board. The functions keep no
 * state and change none of their arguments, apart from local copies. Lookups answer with null or
 * -1 when there is nothing to find, and the ones built on them accept that answer, so they can be
 * chained without checks in between. Pointers they return lead into the caller's UserData and last
 * only as long as its records stay in place.
 */
#include "Classes/HeroManage/HeroRules.h"

#include "Classes/State/UserData.h"
#include "Classes/Support/AddComma.h"

#include <fmt/printf.h>

#include <algorithm>

// ---- Lookups ----------------------------------------------------------------------------------------------------

const _HeroData* FindPartyHero(const UserData& user, int place)
{
    if (place < 0 || place >= kActiveHeroes)
        return nullptr;
    const int index = user.activeHero[place];
    if (index < 0)
        return nullptr;
    const _HeroData* found = nullptr;
    // The count is limited to the size of the array, so a wrong heroCount cannot lead the loop
    // past its end. The loop does not stop at a match, which is what makes the last one win.
    const int count = std::clamp(user.heroCount, 0, kHeroSlots);
    for (int k = 0; k < count; ++k)
        if (user.heroes[k].index == index)
            found = &user.heroes[k];
    return found;
}

int WornItemIndex(const _HeroData& hero, int slot)
{
    // Slot 0 stands for item1 and slot 5 for item6; a slot outside that range gives -1, which
    // FindItem turns into null.
    const int worn[] = {hero.item1, hero.item2, hero.item3, hero.item4, hero.item5, hero.item6};
    return slot >= 0 && slot < 6 ? worn[slot] : -1;
}

const _ItemData* FindItem(const UserData& user, int index)
{
    if (index < 0)
        return nullptr;
    for (const _ItemData& item : user.items)
        if (item.index == index)
            return &item;
    return nullptr;
}

const _ItemData* FindWornItem(const UserData& user, const _HeroData* hero, int slot)
{
    return hero ? FindItem(user, WornItemIndex(*hero, slot)) : nullptr;
}

// ---- HP ---------------------------------------------------------------------------------------------------------

HpRegeneration RegenerateHp(int nowHP, int hpChangedTime, int maxHP, int now)
{
    // HP above the maximum, or a clock that has not moved on, changes nothing and reports no step.
    if (nowHP > maxHP || now <= hpChangedTime)
        return {nowHP, hpChangedTime, false};
    if (nowHP < maxHP)
    {
        // Example with 90 of 100 HP, changed at 1000: at 1005 it becomes 95, at 1060 the sum of
        // 150 is cut to 100. The sum is made in 64 bits so that a long absence cannot overflow it.
        const int64_t healed = int64_t{nowHP} + (int64_t{now} - hpChangedTime);
        return {static_cast<int>(std::min<int64_t>(healed, maxHP)), now, true};
    }
    // Exactly full: nothing heals and the time stays, but the step counts, so the label is still
    // brought up to date.
    return {nowHP, hpChangedTime, true};
}

int HpPercent(int64_t nowHP, int64_t maxHP)
{
    if (maxHP <= 0 || nowHP <= 0)
        return 0;
    // Whole-number division rounds down, so 299 of 300 gives 99 and only full HP reaches 100. The
    // cap covers HP above the maximum.
    return static_cast<int>(std::min<int64_t>(nowHP * 100 / maxHP, 100));
}

std::string HpLabelText(int nowHP, int maxHP, bool korean)
{
    // The missing points are also the seconds left, since one point returns each second. 95
    // missing shows as 01:35, and 3705 as 1H 1min.
    const int64_t secs = int64_t{maxHP} - nowHP;
    // At or above the maximum the current HP is printed on both sides, so 120 of 100 reads
    // 120/120.
    if (secs < 1)
        return fmt::sprintf("HP : %d/%d ", nowHP, nowHP);
    const int s = static_cast<int>(secs);
    if (s < 60)
        return fmt::sprintf(korean ? "HP : %d/%d\n회복까지 %d초 " : "HP : %d/%d\n%dseconds", nowHP, maxHP, s);
    if (s < 3600)
        return fmt::sprintf(korean ? "HP : %d/%d\n회복까지 %02d:%02d" : "HP : %d/%d\n%02d:%02d", nowHP, maxHP, s / 60,
                            s % 60);
    return fmt::sprintf(korean ? "HP : %d/%d\n회복까지 %d시간 %d분 " : "HP : %d/%d\n%dH %dmin", nowHP, maxHP, s / 3600,
                        s % 3600 / 60);
}

// ---- Texts ------------------------------------------------------------------------------------------------------

std::string BattleTimerText(int remainSeconds)
{
    if (remainSeconds < 1)
        return "";
    // Exactly 60 still counts as seconds and gives "60 s"; 61 gives "1:01".
    if (remainSeconds <= 60)
        return fmt::sprintf("%d s", remainSeconds);
    return fmt::sprintf("%d:%02d", remainSeconds / 60, remainSeconds % 60);
}

std::string BonusText(int added)
{
    if (added >= 1)
        return fmt::sprintf("+%d", added);
    if (added < 0)
        return fmt::sprintf("%d", added);
    return " ";
}

std::string BonusLine(const _ItemData& item)
{
    const std::pair<const char*, int> bonuses[] = {
        {"ATK ", item.atkAdded}, {"DEF ", item.defAdded}, {"DPS ", item.spdAdded},
        {"CTR ", item.lukAdded}, {"HP ", item.hpAdded},
    };
    std::string line;
    for (const auto& [name, value] : bonuses)
    {
        // Zero bonuses are skipped before the comma is added, so none appears at the start or
        // twice in a row. Negative values bring their own sign from %d.
        if (value == 0)
            continue;
        if (!line.empty())
            line += ", ";
        line += name;
        line += fmt::sprintf(value >= 1 ? "+%d" : "%d", value);
    }
    return line;
}

std::string PotionCountText(int count, bool korean)
{
    return fmt::sprintf(korean ? "%d 개 " : "%d ea", count);
}

std::string GoldPriceText(int64_t price)
{
    std::string text = " G";
    // The price is narrowed to int for AddComma; clamping first makes an oversized price show the
    // largest int instead of a wrapped number.
    return AddComma(static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX)), text);
}

std::string UpgradePriceText(const _ItemData* item, const _ItemBaseInfo* base, int topLevel, bool korean)
{
    if (!item || !base)
        return "";
    // A price is shown only while the base record has one and the level is below the top; a
    // topLevel of 0 therefore reads as the best class from level 0 on.
    if (base->enf_price > 0 && item->level < topLevel)
        return GoldPriceText(base->enf_price);
    return korean ? "최고 등급 " : "Best Class";
}

std::string EnchantPriceText(const _ItemData* item, const _ItemBaseInfo* base, bool korean)
{
    if (!item || !base)
        return "";
    if (base->enc_price < 1)
        return korean ? "불가능 " : "Not able";
    // One statistic with room left is enough. With attack at 10 of 10 and defence at 3 of 5 the
    // price still shows; a statistic whose maximum is 0 never counts.
    const bool canGrow = (base->atk_added_max > 0 && item->atkAdded < base->atk_added_max) ||
                         (base->def_added_max > 0 && item->defAdded < base->def_added_max) ||
                         (base->spd_added_max > 0 && item->spdAdded < base->spd_added_max) ||
                         (base->luk_added_max > 0 && item->lukAdded < base->luk_added_max) ||
                         (base->hp_added_max > 0 && item->hpAdded < base->hp_added_max);
    if (canGrow)
        return GoldPriceText(base->enc_price);
    return korean ? "최고 능력치 " : "Maximum Stat";
}

// ---- Rank ticker ------------------------------------------------------------------------------------------------

int NextTickerBoard(int board, const int (&ranks)[2])
{
    // Takes the other board in turn, and falls back when that one has no rank. From board 0 with
    // ranks 5 and 0 it tries 1, finds no rank and returns to 0. A start of -1 gives 0, and 1 wraps
    // round to 0.
    int next = board + 1;
    if (next != 0 && next != 1)
        next = 0;
    if (ranks[next] < 1)
        next = 1 - next;
    return ranks[next] < 1 ? -1 : next;
}

std::string RankTickerText(int board, int rank, bool korean)
{
    if (board == 0)
        return fmt::sprintf(korean ? "군주 능력 순위 %d위 " : "LegendPower Rank.%d", rank);
    return fmt::sprintf(korean ? "주간 전투 순위 %d위 " : "WeeklyBattle Rank.%d", rank);
}
