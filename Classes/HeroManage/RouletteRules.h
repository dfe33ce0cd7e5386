#pragma once

#include "Protocol/Results.h"
#include "Protocol/Roulette.h"

#include <array>
#include <string>

// The roulette's rules: values in, values out. The roulette only shows the results.

// Pockets are sold in four packs, 1 to 4; any other pack counts no pockets at no price.
inline constexpr std::array<int, 5> kPocketPackCounts{0, 1, 6, 14, 30};
inline constexpr std::array<int, 5> kPocketPackPrices{0, 100'000, 500'000, 1'000'000, 2'000'000};
int PocketPackCount(int pack);
int PocketPackPrice(int pack);

// The wheel segment, 36 degrees of the board each, of every prize index the server names.
using protocol::kRouletteSegmentCount;
using protocol::kRouletteSegments;
// The prize index a spin reply without one names.
inline constexpr int kRouletteDefaultResult = 9;
// How far past the start of its segment the pointer may stop, in degrees.
inline constexpr int kRouletteStopMin = 5;
inline constexpr int kRouletteStopMax = 31;

// Where the board rests, clockwise in degrees from 0 up to 360, for the prize index and a stop `r` drawn from
// kRouletteStopMin to kRouletteStopMax: the pointer sits r degrees past the start of the prize's segment. An index
// outside the board rests as segment 0 does.
int RouletteRestingAngle(int resultIndex, int r);

// What a spin won.
struct RoulettePrize
{
    int gold = 0;
    int pockets = 0;
    int antiBreakPotions = 0;
    int probUpPotions = 0;
};
// The first thing won, in that order of importance, or the empty pocket's consolation.
std::string RoulettePrizeText(const RoulettePrize& prize, bool korean);

// The roulette's refusals and failures, by the server's code.
inline constexpr int kRouletteNotEnoughGold = protocol::kResultPocketsTooDear;
inline constexpr int kRouletteNoPockets = protocol::kResultNoPockets;
inline constexpr int kRoulettePackUnknown = protocol::kResultNoSuchPack;
std::string RouletteErrorText(int code, bool korean);
