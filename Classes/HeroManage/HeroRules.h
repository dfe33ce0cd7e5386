#pragma once

#include "Classes/State/Records.h"

#include <cstdint>
#include <string>

class UserData;

// The main menu's rules: values in, values out. The scene only shows the results.

// ---- Lookups ----------------------------------------------------------------------------------------------------

// The hero in a party place: the last of the first heroCount heroes whose index is the place's (none for a
// negative one).
const _HeroData* FindPartyHero(const UserData& user, int place);
// The index of the item a hero wears in slot 0..5; negative for none.
int WornItemIndex(const _HeroData& hero, int slot);
// The first owned item with that index; none for a negative one.
const _ItemData* FindItem(const UserData& user, int index);
const _ItemData* FindWornItem(const UserData& user, const _HeroData* hero, int slot);

// ---- HP ---------------------------------------------------------------------------------------------------------

struct HpRegeneration
{
    int nowHP;
    int hpChangedTime;
    // False when nothing was due: the label and the percentage keep what they show.
    bool stepped;
};

// One point of HP a second of server time, up to the maximum and never past it. HP above the maximum (a reply may
// bring that) stays as it is.
HpRegeneration RegenerateHp(int nowHP, int hpChangedTime, int maxHP, int now);
// 0 to 100; 0 when the maximum is 0 or less.
int HpPercent(int64_t nowHP, int64_t maxHP);
// The HP line with the time until full HP.
std::string HpLabelText(int nowHP, int maxHP, bool korean);

// ---- Texts ------------------------------------------------------------------------------------------------------

// The dungeon cooldown: empty when over, seconds up to a minute, then minutes and seconds.
std::string BattleTimerText(int remainSeconds);
// A statistic's bonus: "+12", "-3", or a space for none.
std::string BonusText(int added);
// The item's non-zero bonuses, "ATK +12, DEF -3".
std::string BonusLine(const _ItemData& item);
std::string PotionCountText(int count, bool korean);
// An amount of gold as the price labels show it: "1,500G ".
std::string GoldPriceText(int64_t price);
// The upgrade and enchant prices of an item, or why there is none; blank without an item or its base record.
std::string UpgradePriceText(const _ItemData* item, const _ItemBaseInfo* base, int topLevel, bool korean);
std::string EnchantPriceText(const _ItemData* item, const _ItemBaseInfo* base, bool korean);

// ---- Rank ticker ------------------------------------------------------------------------------------------------

// The board the next ticker step shows (0 power, 1 weekly), or -1 when neither has a rank.
int NextTickerBoard(int board, const int (&ranks)[2]);
std::string RankTickerText(int board, int rank, bool korean);
