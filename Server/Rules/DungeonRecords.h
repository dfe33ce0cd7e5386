#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace kvs
{

// What the dungeons keep of a player, as plain values, beside the records that every page shares.

// The player's own values that a dungeon changes.
struct Adventurer
{
    std::int64_t coin = 0;
    int level = 1;
    int exp = 0;
    int grade = 1;
    int power = 0;
    int nowHp = 0;
    std::int64_t hpChangedAt = 0;
    int abpotion = 0;
    int pupotion = 0;
    int hppotion = 0;
    int rouletteticket = 0;
    bool autoheal = false;
    std::int64_t ep2Open = 0;
    int cleared = 0;
    int battled = 0;
    int totalPiece = 0;
    int gateEnding = 0;
    std::set<int> gatePieces; // 1..36
    std::optional<int> unionIdx;
    int goldBonus = 0; // percent more for kills and clears, from the union's running buffs
    int expBonus = 0;
};

// A player's way through one dungeon.
struct DungeonRun
{
    int dungeon = 0;
    int progress = 0; // steps walked in this run; the length once it is cleared
    int clears = 0;
    std::int64_t killMidboss = 0; // when the midboss and the boss last fell
    std::int64_t killBoss = 0;
};

struct MonsterRecord
{
    int idx = 0;
    int kind = 0;
    int role = 0;
    std::int64_t nowHp = 0;
    std::int64_t maxHp = 1;
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
    double atkdelay = 3;
    std::int64_t appearedAt = 0;
};

// What a union's fallen monster paid a member who was not there when it fell.
struct Payout
{
    std::int64_t gold = 0;
    std::int64_t exp = 0;
    std::int64_t rankGold = 0;
};

struct FightRecord
{
    int dungeon = 0;
    MonsterRecord monster;
    std::int64_t startedAt = 0;
    std::int64_t hits = 0;
    std::int64_t damage = 0;
    std::int64_t healed = 0;
    std::int64_t blows = 0;
    Payout paid;

    bool over() const { return monster.nowHp <= 0; }
};

struct DamageRow
{
    int player = 0;
    std::string name;
    std::int64_t damage = 0;
};

} // namespace kvs
