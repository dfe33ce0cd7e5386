#pragma once

#include <cstdint>

namespace kvs
{

// Each rank-up pays this much gold for every rank reached.
inline constexpr std::int64_t kRankUpGoldPerRank = 200;
// Once every gate piece is home the sword lies sealed at the altar; this much experience unseals it.
inline constexpr std::int64_t kUnsealExperience = 100000;

struct Rank
{
    int level = 1;
    std::int64_t exp = 0; // towards the next level
};

struct RankUp
{
    Rank after;
    int ranks = 0;         // levels gained
    std::int64_t gold = 0; // what the rank-ups pay
};

// Experience earned: the levels it reaches, each paying its gold.
RankUp addExperience(const Rank& before, std::int64_t gained);

// The unsealing's progress after `gained` experience; it moves only once every piece has been gathered.
std::int64_t unsealProgress(std::int64_t before, std::int64_t gained, int totalPieces);

} // namespace kvs
