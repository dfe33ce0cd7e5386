#pragma once

#include "Server/Data/DungeonData.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Results.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kvs
{

// Why a dungeon cannot be entered, as the list tells it; the value names the dungeon, rank or grade.
enum LockReason : int
{
    kLockNone = 0, // playable, or shut for the hour
    kLockClear = 1,
    kLockRank = 2,
    kLockGrade = 3,
};

struct Explorer
{
    int level = 1;
    int grade = 1;
    bool inUnion = false;
};

struct DungeonAccess
{
    bool shown = false;
    bool playable = false;
    int reason = kLockNone;
    int value = 0;
};

// Whether the player sees and may enter the dungeon: the list shows what is open and the next locked step of the
// chain; union dungeons only to members. `cleared` tells whether the player has cleared a dungeon.
DungeonAccess dungeonAccess(const DungeonKind& dungeon, const DungeonData& data, const Explorer& explorer,
                            const std::function<bool(int)>& cleared, bool openNow);

// Whether the dungeon's weekday and daily hours (server time, UTC) include `now`.
bool isOpenAt(const DungeonKind& dungeon, std::int64_t now);

// Walking needs this much HP: a hero below it could not strike.
int lowestWalkingHp(int maxHp);

// What a step finds, by its "dresult" code.
enum StepEvent : int
{
    kStepNothing = 0,
    kStepGold = 1,
    kStepHp = 2,
    kStepAntiBreak = 3,
    kStepProbUp = 4,
    kStepHpPotion = 5,
    kStepEmptyBox = 6,
    kStepTicket = 7,
    kStepGatePiece = 8,
    kStepCleared = 9,
    kStepMonster = 10,
    kStepMidboss = 11,
    kStepBoss = 12,
};

// The role of a monster in its dungeon, which is also its step event less kStepMonster.
enum MonsterRole : int
{
    kRolePlain = 0,
    kRoleMidboss = 1,
    kRoleBoss = 2,
};

struct Step
{
    int event = kStepNothing;
    int value = 0;        // gold, HP, potions or tickets found, the gate piece, or the monster kind
    int monsterKind = -1; // for the monster events
};

// The step that reaches `progress` (1 to the dungeon's length): the boss ends the dungeon, the midboss stands
// halfway, and the other steps find something or nothing. `missingGates` are the dungeon's pieces the player lacks.
Step takeStep(const DungeonKind& dungeon, int progress, const std::vector<int>& missingGates, int maxHp,
              Random& random);

// What clearing a dungeon pays, besides the boss itself.
struct ClearReward
{
    int gold = 0;
    int exp = 0;
    int abpotion = 0;
    int pupotion = 0;
    int gate = -1; // the next piece the player lacks here, -1 none
};
ClearReward clearReward(const DungeonKind& dungeon, const std::vector<int>& missingGates);

} // namespace kvs
