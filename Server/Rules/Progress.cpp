/*
 * Turns earned experience into levels with their gold, or into unsealing progress. A negative gain
 * counts as zero, and storing the results is left to the caller.
 */
#include "Server/Rules/Progress.h"

#include "Server/Rules/Combat.h"
#include "Server/Rules/Party.h"
#include "Server/Rules/Story.h"

#include <algorithm>
#include <climits>

namespace kvs
{

RankUp addExperience(const Rank& before, std::int64_t gained)
{
    RankUp up{before, 0, 0};
    up.after.exp = saturatingAdd(before.exp, std::max<std::int64_t>(gained, 0));
    // From level 1 with no experience, 350 gained spends 100 and 200, reaches level 3 with 50 left
    // and pays 400 + 600 gold.
    while (up.after.level < INT_MAX && up.after.exp >= experienceForNextLevel(up.after.level))
    {
        up.after.exp -= experienceForNextLevel(up.after.level);
        ++up.after.level;
        ++up.ranks;
        up.gold = saturatingAdd(up.gold, saturatingMul(kRankUpGoldPerRank, up.after.level));
    }
    return up;
}

std::int64_t unsealProgress(std::int64_t before, std::int64_t gained, int totalPieces)
{
    if (totalPieces < kGatePieceCount)
        return before;
    return std::clamp<std::int64_t>(saturatingAdd(before, std::max<std::int64_t>(gained, 0)), 0, kUnsealExperience);
}

} // namespace kvs
