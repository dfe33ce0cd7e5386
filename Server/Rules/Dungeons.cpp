/*
 * Decides who may enter a dungeon and when, what each step finds, and what a clear pays. The
 * functions change no player or dungeon: progress, HP and missing gate pieces come in as
 * arguments, and the outcome goes back as a plain value. Chance comes only from the Random handed
 * in, so the same draws give the same steps.
 */
#include "Server/Rules/Dungeons.h"

#include <algorithm>

namespace kvs
{
namespace
{

constexpr std::int64_t kSecondsPerDay = 86400;
// 1 January 1970 was a Thursday.
constexpr std::int64_t kWeekdayOfDayZero = 4;

// A step's chance in percent, tried in this order on one roll of 1 to 100.
struct Chance
{
    int event;
    int percent;
};
// The percentages add up to 100, so every roll lands on an entry. Raising one without lowering
// another cuts into the entries at the end of the table.
constexpr Chance kStepChances[] = {
    {kStepMonster, 45}, {kStepNothing, 20}, {kStepGold, 12},    {kStepHp, 6},     {kStepAntiBreak, 4},
    {kStepProbUp, 4},   {kStepHpPotion, 2}, {kStepEmptyBox, 2}, {kStepTicket, 3}, {kStepGatePiece, 2},
};

// A dungeon whose predecessor is 0 or not in the data counts as reached.
bool reached(const DungeonKind& dungeon, const DungeonData& data, const std::function<bool(int)>& cleared)
{
    return dungeon.prevDungeon == 0 || !data.dungeon(dungeon.prevDungeon) || cleared(dungeon.prevDungeon);
}

int foundGold(const DungeonKind& dungeon, Random& random)
{
    // A clearGold of 500 gives 50 to 100; the minimum of 1 keeps a find from being empty when
    // clearGold is small.
    return std::max(random.between(dungeon.clearGold / 10, dungeon.clearGold / 5), 1);
}

} // namespace

DungeonAccess dungeonAccess(const DungeonKind& dungeon, const DungeonData& data, const Explorer& explorer,
                            const std::function<bool(int)>& cleared, bool openNow)
{
    DungeonAccess access;
    const bool isReached = reached(dungeon, data, cleared);
    if (dungeon.forUnions())
        access.shown = explorer.inUnion;
    else
    {
        const DungeonKind* previous = data.dungeon(dungeon.prevDungeon);
        // Looks one link back: in a chain A, B, C with nothing cleared, A is reached, B is shown
        // but locked, and C stays hidden.
        access.shown = isReached || (previous && reached(*previous, data, cleared));
    }
    // Only the first unmet condition is told, in the order clear, level, grade.
    if (!isReached)
        access = {access.shown, false, kLockClear, dungeon.prevDungeon};
    else if (explorer.level < dungeon.needLevel)
        access = {access.shown, false, kLockRank, dungeon.needLevel};
    else if (explorer.grade < dungeon.needGrade)
        access = {access.shown, false, kLockGrade, dungeon.needGrade};
    else
        access.playable = access.shown && openNow;
    return access;
}

bool isOpenAt(const DungeonKind& dungeon, std::int64_t now)
{
    // Rounds down before 1970 too: -1 gives day -1 and second 86399.
    const std::int64_t day = now >= 0 ? now / kSecondsPerDay : (now + 1) / kSecondsPerDay - 1;
    const std::int64_t second = now - day * kSecondsPerDay;
    const std::int64_t weekday = ((day + kWeekdayOfDayZero) % 7 + 7) % 7;
    if (dungeon.openWeekday >= 0 && weekday != dungeon.openWeekday)
        return false;
    if (dungeon.openTime == 0 && dungeon.closeTime == 0)
        return true;
    if (dungeon.openTime <= dungeon.closeTime)
        return second >= dungeon.openTime && second < dungeon.closeTime;
    return second >= dungeon.openTime || second < dungeon.closeTime; // the hours run past midnight
}

int lowestWalkingHp(int maxHp)
{
    return std::max(11, maxHp / 10);
}

Step takeStep(const DungeonKind& dungeon, int progress, const std::vector<int>& missingGates, int maxHp, Random& random)
{
    if (progress >= dungeon.length)
    {
        if (dungeon.boss < 0)
            return {kStepCleared, 0, -1};
        return {kStepBoss, dungeon.boss, dungeon.boss};
    }
    // Tested before the roll, so this step draws no chance. A length of 10 puts the midboss at
    // progress 5.
    if (dungeon.length >= 3 && progress == dungeon.length / 2 && dungeon.midboss >= 0)
        return {kStepMidboss, dungeon.midboss, dungeon.midboss};

    int roll = random.between(1, 100);
    int event = kStepNothing;
    for (const Chance& chance : kStepChances)
    {
        // A roll of 70 passes the monster (25 left) and nothing (5 left), then falls within the 12
        // for gold.
        if (roll <= chance.percent)
        {
            event = chance.event;
            break;
        }
        roll -= chance.percent;
    }
    switch (event)
    {
    case kStepMonster:
    {
        if (dungeon.enemies.empty())
            return {kStepNothing, 0, -1};
        const int kind = dungeon.enemies.at(random.between(0, static_cast<int>(dungeon.enemies.size()) - 1));
        return {kStepMonster, kind, kind};
    }
    case kStepGold:
        return {kStepGold, foundGold(dungeon, random), -1};
    case kStepHp:
        // The division comes first, so a maxHp of 250 heals 20 to 50; below 100 it comes to 0 and
        // is raised to 1.
        return {kStepHp, std::max(maxHp / 100 * random.between(10, 25), 1), -1};
    case kStepAntiBreak:
    case kStepProbUp:
    case kStepHpPotion:
    case kStepTicket:
        return {event, 1, -1};
    case kStepGatePiece:
        // A piece is found once; where none is left to find, the chest holds gold.
        if (missingGates.empty())
            return {kStepGold, foundGold(dungeon, random), -1};
        return {kStepGatePiece, missingGates.front(), -1};
    default:
        return {event, 0, -1};
    }
}

ClearReward clearReward(const DungeonKind& dungeon, const std::vector<int>& missingGates)
{
    return {dungeon.clearGold, dungeon.clearExp, 1, 1, missingGates.empty() ? -1 : missingGates.front()};
}

} // namespace kvs
