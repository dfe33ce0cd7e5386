/*
 * Draws a wheel segment by weighted chance and turns its prize into a mail item code. spin() reads
 * the weights through segmentChance(), and pay() hands the code and amount to the overload that
 * takes them. Pocket packs are a separate lookup by exact size.
 */
#include "Server/Rules/Roulette.h"

#include "Server/Rules/Starting.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kvs
{
namespace
{

constexpr std::array kPocketPacks{
    PocketPack{1, 100000},
    PocketPack{6, 500000},
    PocketPack{14, 1000000},
    PocketPack{30, 2000000},
};

// By segment: the jackpot is rare, the small prizes common.
constexpr std::array<int, protocol::kRouletteSegmentCount> kSegmentChances{2, 20, 14, 10, 12, 16, 10, 6, 4, 6};
// spin() draws from 0 to 99, so a smaller total would leave some draws without a segment, and a
// larger one would cut chances off the end.
static_assert(std::accumulate(kSegmentChances.begin(), kSegmentChances.end(), 0) == 100);

int mailItemOf(protocol::RoulettePrizeKind kind)
{
    switch (kind)
    {
    case protocol::RoulettePrizeKind::Gold:
        return kMailGold;
    case protocol::RoulettePrizeKind::Pockets:
        return kMailRouletteTickets;
    case protocol::RoulettePrizeKind::AntiBreakPotions:
        return kMailAntiBreakPotions;
    case protocol::RoulettePrizeKind::ProbUpPotions:
        return kMailProbUpPotions;
    case protocol::RoulettePrizeKind::Nothing:
        break;
    }
    return 0;
}

} // namespace

const PocketPack* pocketPack(int pockets)
{
    const auto found = std::find_if(kPocketPacks.begin(), kPocketPacks.end(),
                                    [pockets](const PocketPack& pack) { return pack.pockets == pockets; });
    // The pointer leads into the constant table and stays valid; a size not listed gives null.
    return found == kPocketPacks.end() ? nullptr : &*found;
}

int segmentChance(int segment)
{
    return segment >= 0 && segment < protocol::kRouletteSegmentCount
               ? kSegmentChances[static_cast<std::size_t>(segment)]
               : 0;
}

Spin spin(Random& random)
{
    int draw = random.between(0, 99);
    Spin result;
    for (int segment = 0; segment < protocol::kRouletteSegmentCount; ++segment)
    {
        // A draw of 25 goes to 23, then 3, then -11, and so stops on segment 2.
        draw -= segmentChance(segment);
        if (draw < 0)
        {
            result.segment = segment;
            break;
        }
    }
    result.prizeIndex = protocol::roulettePrizeIndexOfSegment(result.segment).value_or(0);
    result.prize = protocol::kRouletteBoard[static_cast<std::size_t>(result.segment)];
    return result;
}

Purse pay(Purse purse, const protocol::RoulettePrize& prize)
{
    return pay(purse, mailItemOf(prize.kind), prize.amount);
}

} // namespace kvs
