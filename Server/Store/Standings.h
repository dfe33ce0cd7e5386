#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>

namespace kvs
{

// The boards whose places `standings` counts (see StandingSchema.h), and how each orders its entries.
enum class StandingBoard
{
    Power = 0,
    Level = 1,
    Weekly = 2,
};

constexpr std::int64_t levelStandingKey(int level, int exp)
{
    return (std::int64_t{level} << 32) + exp;
}

constexpr std::int64_t weeklyStandingKey(std::int64_t week, int score)
{
    return (week << 32) + score;
}

// How many entries of the board have a key above this one.
std::int64_t entriesAbove(SQLite::Database& db, StandingBoard board, std::int64_t key);

} // namespace kvs
