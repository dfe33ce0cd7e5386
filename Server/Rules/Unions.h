#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs
{

// Unions: their levels, the buffs their masters buy with the members' donations, and how gold moves between the
// players and a union's funds. Gold is never made or lost by these rules: it only moves.

inline constexpr std::int64_t kUnionFoundingPrice = 100000; // paid to the server, not to the union
inline constexpr std::int64_t kUnionSignUpFee = 1000;       // donated to the union that is joined
inline constexpr int kUnionTopLevel = 9;                    // levels as the server counts them, 0 to 9
inline constexpr std::size_t kUnionNameFewestBytes = 5;
inline constexpr std::size_t kUnionNameMostBytes = 30;
inline constexpr std::size_t kIntroductionMostBytes = 150;
inline constexpr int kUnionsListed = 50; // the browser's rows at most

// Members a union of this level holds.
int unionCapacity(int level);
// Donated gold a union of this level pays to reach the next; nothing at the top level.
std::optional<std::int64_t> levelUpPrice(int level);
// Union points and a member's contribution points that a donation of this much gold earns.
int donationPoints(std::int64_t gold);

// Buff kinds, as the ticker names them.
enum BuffType : int
{
    kBuffAttack = 1,
    kBuffDefence = 2,
    kBuffAgility = 3,
    kBuffLuck = 4,
    kBuffExperience = 5,
    kBuffGold = 6,
    kBuffCritical = 7,
};
inline constexpr int kBuffTypes = 7;

struct BuffOffer
{
    int idx = 0; // sent back as "bidx"
    int type = 0;
    int value = 0; // percent; points for the critical chance
    int hours = 0;
    std::int64_t coin = 0;
    std::string_view message;
    std::string_view messagekr;
};
// The offers, one for each kind; offer k has idx k.
const std::array<BuffOffer, kBuffTypes>& buffOffers();
const BuffOffer* buffOffer(int idx);

// A buff a union has bought: it works while its end is later than now.
struct UnionBuff
{
    int type = 0;
    int value = 0;
    std::int64_t endsAt = 0;
};
bool buffActive(const UnionBuff& buff, std::int64_t now);

// What a union's running buffs add, in percent (critical and avoid in points), as the user document carries them
// and as dungeon fights and rewards apply them.
struct UnionBonus
{
    int atk = 0;
    int def = 0;
    int spd = 0;
    int luk = 0;
    int cri = 0;
    int avo = 0;
    int exp = 0;
    int gold = 0;
};
UnionBonus unionBonus(const std::vector<UnionBuff>& buffs, std::int64_t now);
// An amount raised by a bonus in percent, in whole numbers.
std::int64_t withBonus(std::int64_t amount, int percent);

// Dissolving: the union's funds split evenly among its members, the first in joining order taking one more of
// what does not divide. Element k is member k's share; they add up to `funds`.
std::vector<std::int64_t> dissolutionShares(std::int64_t funds, std::size_t members);
// Expelling: the member's donations go back, as far as the union still holds them.
std::int64_t expulsionRefund(std::int64_t donated, std::int64_t funds);

} // namespace kvs
