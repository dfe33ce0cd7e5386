#pragma once

#include "Classes/State/Records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class UserData;
class ServerCall;

// A uniform integer from lo to hi, both included: RandomInt in the game, a script of numbers in the tests.
using RandomIntSource = std::function<int(int lo, int hi)>;

// The dungeon fight's rules: values in, values out, random numbers drawn in a fixed order. The scene only shows
// the results and keeps the counters.
namespace combat
{

// ---- Arithmetic -------------------------------------------------------------------------------------------------

// 64-bit and saturating, so that no statistic, however large, wraps into a small or negative number; wherever 32
// bits would have sufficed, the results are the 32-bit ones.
int64_t Add(int64_t a, int64_t b);
int64_t Sub(int64_t a, int64_t b);
int64_t Mul(int64_t a, int64_t b);
// a * b / c, truncated toward zero, without overflowing on the way; 0 when c is 0.
int64_t MulDiv(int64_t a, int64_t b, int64_t c);
// A roll from 0 to `hi`; a bound past the generator's range is held at its top.
int64_t Roll(const RandomIntSource& random, int64_t hi);

// ---- The two sides ----------------------------------------------------------------------------------------------

enum SkillType : int
{
    kSkillSword = 1,
    kSkillSpear = 2,
    kSkillAxe = 3,
    kSkillArrow = 4,
    kSkillHeal = 5,
};

// The first skill of a hero in the party.
struct PartySkill
{
    int type = 0;
    int value = 0;
    int avoid = 0;
    int critical = 0;
    int prob = 0;
    std::string name;
    std::string nameKr;
};

struct HeroSide
{
    int64_t atk = 0; // union buffs included
    int64_t def = 0;
    int64_t spd = 0;
    int64_t addedAtk = 0; // the items' attack, which a critical hit adds
    int64_t baseLuk = 0;
    int64_t addedLuk = 0;
    int64_t guildCri = 0;
    int64_t guildAvo = 0;
    int64_t maxHP = 0;
    // One entry for each match of an active place with an owned hero, in place order: a hero in two places counts
    // twice.
    std::vector<PartySkill> party;
};

// The hero side as the user document describes it.
HeroSide HeroSideOf(const UserData& user);

struct MonsterSide
{
    int64_t atk = 0;
    int64_t def = 0;
    int64_t spd = 0;
    int64_t nowHP = 0;
    int64_t maxHP = 0;
};

MonsterSide MonsterSideOf(const _DungeonMobState& mob);

// ---- Hero attack ------------------------------------------------------------------------------------------------

inline constexpr float kCooldownSeconds = 5;
// Below this the hero cannot strike.
inline constexpr int64_t kLeastHpToAttack = 11;
inline constexpr int kSkillRollTop = 200'000;
inline constexpr int kCriticalRollTop = 50'000;
inline constexpr int kSlashCells = 9;

enum AttackKind : int
{
    kAttackMiss = 0,
    kAttackHit = 1,
    kAttackCritical = 2,
};

struct Cooldowns
{
    float critical = 0;
    float skill = 0;
};

struct HeroAttack
{
    std::optional<PartySkill> skill; // the skill that fired
    int kind = kAttackMiss;
    int64_t damage = 0;
    int64_t heroHP = 0;      // after a heal skill
    int64_t healed = 0;      // what a heal skill gave
    int64_t skillAmount = 0; // the number shown with the skill
    int64_t monsterHP = 0;   // after the blow
    int cell = -1;           // the slash's place on the 3 x 3 grid; a skill draws none
};

// One hero attack, or none when the hero is too weak or the monster already down. Draws, in this order: the skill
// roll, the attack's and the defence's rolls, the jitter, the miss roll (not with a skill), the critical roll (only
// for a hit while the critical cooldown allows) and the slash's cell (not with a skill).
std::optional<HeroAttack> RollHeroAttack(const HeroSide& hero, int64_t heroHP, const MonsterSide& monster,
                                         const Cooldowns& cooldowns, const RandomIntSource& random);

// ---- Monster blow -----------------------------------------------------------------------------------------------

struct MonsterBlow
{
    int64_t damage = 0; // 0 when avoided
    int64_t heroHP = 0; // after the blow
};

// One monster blow, or none when either side is down. Draws the attack's and the defence's rolls, the jitter and
// the avoid roll, in this order.
std::optional<MonsterBlow> RollMonsterBlow(const HeroSide& hero, int64_t heroHP, const MonsterSide& monster,
                                           const RandomIntSource& random);

// ---- Counters and the report ------------------------------------------------------------------------------------

// What happened since the last report, named by the report's keys.
struct BattleCounters
{
    int64_t hatkcount = 0;
    int64_t hatkdmg = 0;
    int64_t earned = 0;
    int64_t healed = 0;
    int64_t eatkcount = 0;
    int64_t eatkdmg = 0;

    void add(const HeroAttack& attack);
    void add(const MonsterBlow& blow);
    // A walk drops the hero side's unreported hits.
    void dropHeroSide();
    // The counters as they are, leaving them at zero.
    BattleCounters take();
    bool operator==(const BattleCounters&) const = default;
};

struct BattleReport
{
    int dungeonIndex = 0;
    int autoheal = 0;
    BattleCounters counters;
};

// "/battle_v2.php" with the player, the counters and the two tokens, in the order the server reads them.
ServerCall BattleReportCall(const BattleReport& report);

// ---- Bars -------------------------------------------------------------------------------------------------------

// The monster bar: at most 100, and 1 while the monster still has HP; none (the bar keeps what it shows) without
// a maximum.
std::optional<int64_t> MonsterHpPercent(int64_t nowHP, int64_t maxHP);
// The hero bar: at most 100, at least 1 while the hero has HP; none without a maximum.
std::optional<int64_t> HeroHpPercent(int64_t nowHP, int64_t maxHP);
// The plain share that a reply's values give; none without a maximum.
std::optional<int64_t> HpShare(int64_t nowHP, int64_t maxHP);
// The share of the bar picture that is drawn, 0 to 100.
int BarPercent(int64_t percent);

} // namespace combat
