#pragma once

#include "Protocol/Roulette.h"
#include "Server/Rules/Clock.h"
#include "Server/Rules/Purse.h"
#include "Server/Rules/Results.h"

#include <cstdint>

namespace kvs
{

// The packs of pockets and what they cost, by the server's own prices whatever the client says.
struct PocketPack
{
    int pockets = 0;
    std::int64_t price = 0;
};
const PocketPack* pocketPack(int pockets);

// One spin: the segment the wheel stops on, drawn by the segments' chances, and its prize index and prize.
struct Spin
{
    int segment = 0;
    int prizeIndex = 0;
    protocol::RoulettePrize prize;
};
Spin spin(Random& random);

// Chance of each segment, in hundredths.
int segmentChance(int segment);

Purse pay(Purse purse, const protocol::RoulettePrize& prize);

} // namespace kvs
