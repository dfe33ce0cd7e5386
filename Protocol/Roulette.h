#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace protocol
{

// The roulette's wheel, as the board picture paints it and the server pays it. The board has ten segments of 36
// degrees; turning it clockwise by 36 * s degrees brings the middle of segment s under the pointer.
inline constexpr int kRouletteSegmentCount = 10;

// The prize index that the roulette page answers ("rresult") names the segment that the wheel stops on.
inline constexpr std::array<int, kRouletteSegmentCount> kRouletteSegments{6, 8, 0, 9, 2, 7, 4, 1, 5, 3};

enum class RoulettePrizeKind
{
    Nothing,
    Gold,
    Pockets,
    AntiBreakPotions,
    ProbUpPotions,
};

struct RoulettePrize
{
    RoulettePrizeKind kind = RoulettePrizeKind::Nothing;
    int amount = 0;
};

// What is painted on each segment, by segment. The server pays exactly this for the segment it names.
inline constexpr std::array<RoulettePrize, kRouletteSegmentCount> kRouletteBoard{{
    {RoulettePrizeKind::Gold, 1000000},
    {RoulettePrizeKind::Gold, 10000},
    {RoulettePrizeKind::Pockets, 1},
    {RoulettePrizeKind::AntiBreakPotions, 3},
    {RoulettePrizeKind::Gold, 50000},
    {RoulettePrizeKind::Nothing, 0},
    {RoulettePrizeKind::ProbUpPotions, 3},
    {RoulettePrizeKind::Gold, 100000},
    {RoulettePrizeKind::Pockets, 3},
    {RoulettePrizeKind::Gold, 200000},
}};

// The prize index whose segment is `segment`; nothing for a segment outside the board.
constexpr std::optional<int> roulettePrizeIndexOfSegment(int segment)
{
    for (int index = 0; index < kRouletteSegmentCount; ++index)
        if (kRouletteSegments[static_cast<std::size_t>(index)] == segment)
            return index;
    return std::nullopt;
}

} // namespace protocol
