#pragma once

#include "Server/Data/BaseData.h"
#include "Server/Rules/Party.h"
#include "Server/Rules/Records.h"

#include <cstdint>

namespace kvs
{

inline constexpr int kLowestGrade = 1;
inline constexpr int kHighestGrade = 16;

// What the server works out from the party for every document: the statistics the main menu shows, the grade,
// the seconds between automatic attacks and the power that the leader board ranks.
struct Standing
{
    HeroTotals party;
    int maxHp = 0;
    int grade = kLowestGrade;
    double attackDelay = 1.0;
    int power = 0;
};

Standing standing(const PlayerState& state, const BaseData& base);

// Brings the player's HP, grade and power up to date with the party as it is now, and gives its standing. Run it
// before a change, so that HP regained so far counts, and after it, so that a lower maximum takes HP down.
Standing settle(PlayerState& state, const BaseData& base, std::int64_t now);

// The grade follows the best-equipped hero of the party: the mean level of its six items, scaled so that six
// items at the top level make an emperor. Buying a hero with new items never lowers it.
int grade(const PlayerState& state, const BaseData& base);

// One second between automatic attacks, a millisecond less for every point of the party's speed above 50, and
// never below half a second.
double attackDelay(const HeroTotals& party);

// Attack, defence, speed and luck of the party, bonuses included: the client's leader-board score.
int power(const HeroTotals& party);

} // namespace kvs
