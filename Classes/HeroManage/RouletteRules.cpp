/*
 * Works out what the roulette shows: pack sizes and prices, the angle at which the wheel rests,
 * and the texts for prizes and errors. The functions keep no state, and the caller passes in the
 * random draw and the language. Pack numbers and result indexes outside their tables get a
 * fallback value instead of being used as an index.
 */
#include "Classes/HeroManage/RouletteRules.h"

#include "Classes/State/Text.h"

#include <fmt/printf.h>

namespace
{
constexpr int kSegmentDegrees = 36;
constexpr int kHalfSegment = kSegmentDegrees / 2;

constexpr Text kWonGold{"Gold %dG를 받았습니다.", "You receive %d Golds"};
constexpr Text kWonPockets{"복주머니 %d개를 받았습니다.", "You receive %d Roulette Pockets"};
constexpr Text kWonAntiBreak{"깨짐방지포션 %d개를 받았습니다.", "You receive %d Anti-Broken Potions"};
constexpr Text kWonProbUp{"강화확률 증가포션 %d개를 받았습니다.", "You receive %d Prob-Up Potions"};
constexpr Text kWonNothing{"아쉽게도 텅 빈 주머니네요.\n 아무것도 받지 못했습니다.", "Sorry. It's empty."};

constexpr Text kNotEnoughGold{"Gold가 부족합니다.", "Not enough golds."};
constexpr Text kNoPockets{"복주머니가 없습니다.\n복주머니를 구매한 후 다시 시도해주세요.",
                          "You don't have Roulette Pockets.\nPlease try again after buy roulette pocket."};
constexpr Text kPackUnknown{"복주머니 구매정보를 찾을수 없습니다.",
                            "An Error occured to buy roulette pocket.\nPlease try again in a few minutes."};
constexpr Text kRouletteFailed{"룰렛 작동에 실패했습니다.\n잠시 후 다시 시도해주세요.",
                               "An Error occured to roulette.\nPlease try again in a few minutes."};

const char* pick(const Text& text, bool korean)
{
    return korean ? text.korean : text.english;
}

// Packs count from 1, so entry 0 of the tables is never handed out. The size of the count table
// also guards the price table, which must be at least as long.
bool isPack(int pack)
{
    return pack >= 1 && pack < static_cast<int>(kPocketPackCounts.size());
}
} // namespace

int PocketPackCount(int pack)
{
    return isPack(pack) ? kPocketPackCounts[static_cast<size_t>(pack)] : 0;
}

int PocketPackPrice(int pack)
{
    return isPack(pack) ? kPocketPackPrices[static_cast<size_t>(pack)] : 0;
}

// Segment s is centred on 36 * s degrees, and r moves the stop on from its leading edge; 0 to 35
// stays inside. Segment 3 with r = 10 gives 108 - 18 + 10 = 100. Segment 0 with r = 20 gives 362,
// which wraps to 2. An unknown result rests on segment 0.
int RouletteRestingAngle(int resultIndex, int r)
{
    const int segment = resultIndex >= 0 && resultIndex < kRouletteSegmentCount
                            ? kRouletteSegments[static_cast<size_t>(resultIndex)]
                            : 0;
    // Segment 0 straddles the top, so its start lies just before a full turn.
    const int angle = segment == 0 ? 360 - kHalfSegment + r : kSegmentDegrees * segment - kHalfSegment + r;
    return angle >= 360 ? angle - 360 : angle;
}

std::string RoulettePrizeText(const RoulettePrize& prize, bool korean)
{
    // The first amount of at least 1 decides the text, so a prize with both gold and pockets would
    // mention only the gold.
    if (prize.gold >= 1)
        return fmt::sprintf(pick(kWonGold, korean), prize.gold);
    if (prize.pockets >= 1)
        return fmt::sprintf(pick(kWonPockets, korean), prize.pockets);
    if (prize.antiBreakPotions >= 1)
        return fmt::sprintf(pick(kWonAntiBreak, korean), prize.antiBreakPotions);
    if (prize.probUpPotions >= 1)
        return fmt::sprintf(pick(kWonProbUp, korean), prize.probUpPotions);
    return pick(kWonNothing, korean);
}

std::string RouletteErrorText(int code, bool korean)
{
    switch (code)
    {
    case kRouletteNotEnoughGold:
        return pick(kNotEnoughGold, korean);
    case kRouletteNoPockets:
        return pick(kNoPockets, korean);
    case kRoulettePackUnknown:
        return pick(kPackUnknown, korean);
    default:
        return pick(kRouletteFailed, korean);
    }
}
