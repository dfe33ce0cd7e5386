#pragma once

#include <cstdint>

namespace kvs
{

// Each rank-up pays this much gold for every rank reached.
inline constexpr std::int64_t kRankUpGoldPerRank = 200;
// The grade rises by one every five ranks, from Commons at rank 1 to Emperor.
inline constexpr int kRanksPerGrade = 5;
inline constexpr int kHighestGrade = 16;
// Once every gate piece is home the sword lies sealed at the altar; this much experience unseals it.
inline constexpr std::int64_t kUnsealExperience = 100000;

struct Standing
{
    int level = 1;
    std::int64_t exp = 0; // towards the next level
};

struct RankUp
{
    Standing after;
    int ranks = 0;         // levels gained
    std::int64_t gold = 0; // what the rank-ups pay
};

// Experience earned: the levels it reaches, each paying its gold.
RankUp addExperience(const Standing& before, std::int64_t gained);

int gradeOfLevel(int level);

// HP comes back by one a second since it last changed, up to the maximum and never past it.
int regeneratedHp(int nowHp, std::int64_t changedAt, std::int64_t now, int maxHp);

// The unsealing's progress after `gained` experience; it moves only once every piece has been gathered.
std::int64_t unsealProgress(std::int64_t before, std::int64_t gained, int totalPieces);

} // namespace kvs
