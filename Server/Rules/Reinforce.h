#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Records.h"

#include <array>
#include <optional>
#include <string_view>

namespace kvs
{

// An attempt that is not refused; any other refusal is one of the negative outcomes.
inline constexpr int kRefusedNone = 0;

// The prob-up potion adds this to the chance of success, in hundredths of a percent, as its caption says.
inline constexpr int kProbUpBonus = 1000;
// An upgrade that lands at this level or above is announced to everyone.
inline constexpr int kNotableUpgradeLevel = 10;
inline constexpr int kUpgradeNoticeType = 3;
inline constexpr int kEnchantNoticeType = 4;

using Odds = std::array<int, kOutcomeCount>; // by outcome, in hundredths of a percent

// The odds of the base data with the potions the player switched on:
// - the anti-break potion turns losing a level and breaking back to level 0 into a plain failure;
// - the prob-up potion moves up to ten points from the failures to success: first from the plain failure, then
//   from losing a level, then from breaking.
// A potion is spent only when it changes the odds.
struct AppliedOdds
{
    Odds odds{};
    bool spendsAntiBreak = false;
    bool spendsProbUp = false;
};
AppliedOdds applyPotions(const Odds& table, bool antiBreak, bool probUp);

// One outcome, drawn with the odds as weights; the bands follow the outcomes' order. No odds at all: a failure.
int drawOutcome(const Odds& odds, Random& random);

// What an attempt costs and with which odds, or why it is refused (checked in this order: the item, the
// potions, the gold).
struct Attempt
{
    int refusal = kRefusedNone;
    int price = 0;
    AppliedOdds odds;
};
struct Wallet
{
    std::int64_t coin = 0;
    int antiBreakPotions = 0;
    int probUpPotions = 0;
};
Attempt upgradeAttempt(const ItemRecord& item, const BaseData& base, const Wallet& wallet, bool antiBreak, bool probUp);
Attempt enchantAttempt(const ItemRecord& item, const BaseData& base, const Wallet& wallet, bool antiBreak, bool probUp);

// The item after an upgrade with this outcome. Levels stop at the type's top; an item that falls keeps its
// bonuses only as far as its new level allows.
ItemRecord upgraded(const ItemRecord& item, int outcome, const BaseData& base);

// The item after an enchant with this outcome: see the outcomes in BaseData.h. A success rolls each bonus that
// can still grow between its present value and its highest.
ItemRecord enchanted(const ItemRecord& item, int outcome, const BaseData& base, Random& random);

// Whether the bonus can still grow: its highest is above 0 and above what the item has.
bool canGrow(const ItemRecord& item, const BaseData& base);

// The notice of a notable success, if this was one: an upgrade that reached the Knight's tier or beyond, an
// enchant that brought the bonuses to their highest.
std::optional<NoticeRecord> upgradeNotice(std::string_view player, const ItemRecord& after, int outcome,
                                          const BaseData& base, std::int64_t now);
std::optional<NoticeRecord> enchantNotice(std::string_view player, const ItemRecord& after, int outcome,
                                          const BaseData& base, std::int64_t now);

} // namespace kvs
