/*
 * Checks that battle reports turn into scrambled tokens and back, and that a changed or malformed
 * token is refused. The expected checksums come from separate 128-bit arithmetic, so an overflow
 * mistake in the tested code is not repeated in the expectation. Tokens travel from report to text
 * to scrambled form, and the readers have to undo this and verify the checksum.
 */
#include "Protocol/BattleToken.h"
#include "Protocol/Scramble.h"

#include <gtest/gtest.h>

#include <limits>

using namespace protocol;

namespace
{

constexpr std::string_view kKey = kDefaultScrambleKey;

// The checksums worked out apart from the code under test, in 128 bits and then cut to 64.
__extension__ typedef unsigned __int128 U;

// Keeps the low 64 bits and reads them as a signed number, so a result with the top bit set comes
// out negative.
std::int64_t wrapped(U value)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value));
}

std::int64_t expectedHeroChecksum(const HeroReport& r)
{
    // The divisions are done on signed values, where -1 / 2 is 0, and only then converted. A
    // negative number becomes 2 to the power 64 minus its size, which leaves the low 64 bits of
    // the products right.
    const U sum = 7 * U(std::uint64_t(r.hatkcount)) + U(std::uint64_t(r.hatkdmg / 3)) + 5 * U(std::uint64_t(r.earned)) +
                  U(std::uint64_t(r.healed / 2));
    return wrapped(U(std::uint64_t(r.useridx)) * sum);
}

std::int64_t expectedMonsterChecksum(const MonsterReport& r)
{
    // The user index counts one and a half times, rounded toward zero: 7 gives 7 + 3 = 10.
    const U scaled = U(std::uint64_t(r.useridx)) + U(std::uint64_t(r.useridx / 2));
    const U sum = 11 * U(std::uint64_t(r.eatkcount)) + U(std::uint64_t(r.eatkdmg / 2));
    return wrapped(scaled * sum);
}

} // namespace

TEST(BattleToken, ATokenReadsBackAsTheReportItWasMadeFor)
{
    const HeroReport hero{7, 3, 30, 3, 5};
    // 7 x 3 = 21, 30 / 3 = 10, 5 x 3 = 15 and 5 / 2 = 2 add up to 48, and times 7 the checksum is
    // 336.
    EXPECT_EQ(heroTokenText(hero), "P7H3D30G3R5S" + std::to_string(7 * (21 + 10 + 15 + 2)) + "Z");
    const std::string token = heroToken(hero, kKey);
    EXPECT_EQ(token, scrambleKeyed(heroTokenText(hero), kKey));
    const auto read = readHeroToken(token, kKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->useridx, 7);
    EXPECT_EQ(read->hatkdmg, 30);
    EXPECT_EQ(read->healed, 5);

    const MonsterReport monster{7, 2, 90, 3};
    // Here 11 x 2 = 22 and 90 / 2 = 45 make 67, and times 10 the checksum is 670.
    EXPECT_EQ(monsterTokenText(monster), "M7A2T90E3C" + std::to_string((7 + 3) * (22 + 45)) + "X");
    const auto back = readMonsterToken(monsterToken(monster, kKey), kKey);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->eatkdmg, 90);
    EXPECT_EQ(back->earned, 3);
}

TEST(BattleToken, ChecksumsWrapInSixtyFourBitsAsBothSidesCountThem)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // The first row sums to about 25.7 billion, and times 2 billion that is some 5.1e19, past the
    // signed 64-bit limit of about 9.2e18. The others add the extremes and negative fields.
    const HeroReport heroes[] = {
        {2000000000, 2000000000, 2000000000, 2000000000, 2000000000}, // fits 32 bits per counter, not their sum
        {most, most, most, most, most},
        {-7, -3, most, 1, -1},
    };
    for (const HeroReport& r : heroes)
    {
        EXPECT_EQ(heroChecksum(r), expectedHeroChecksum(r));
        // The reader must accept a wrapped or negative checksum and fields with a minus sign.
        ASSERT_TRUE(readHeroToken(heroToken(r, kKey), kKey));
    }
    const MonsterReport monsters[] = {
        {2000000000, 2000000000, 2000000000, 0}, {most, most, most, most}, {-3, 1, -5, 0}};
    for (const MonsterReport& r : monsters)
    {
        EXPECT_EQ(monsterChecksum(r), expectedMonsterChecksum(r));
        ASSERT_TRUE(readMonsterToken(monsterToken(r, kKey), kKey));
    }
    // Small reports need no wrapping at all.
    EXPECT_EQ(heroChecksum({12, 4, 40, 4, 0}), 12 * (28 + 13 + 20));
}

TEST(BattleToken, AnythingButATokenOfTheKeyIsRefused)
{
    const HeroReport hero{7, 3, 30, 3, 0};
    const std::string text = heroTokenText(hero);
    const auto scrambled = [](const std::string& plain) { return scrambleKeyed(plain, kKey); };
    // Most entries are scrambled with the right key, so they get as far as the parser. The true
    // checksum is 7 x 46 = 322, while damage 33 would need 329. A leading zero, a plus sign or a
    // space leaves the values and checksum alone, so the form itself must be refused. The twenty
    // nines do not fit in 64 bits.
    const std::string forged[] = {
        scrambled("P7H3D33G3R0S" + std::to_string(heroChecksum(hero)) + "Z"), // a counter changed, not the checksum
        scrambled("P7H3D30G3R0S1Z"),
        scrambled(text.substr(0, text.size() - 1)),
        scrambled(text + "Z"),
        scrambled("P07H3D30G3R0S" + std::to_string(heroChecksum(hero)) + "Z"),
        scrambled("P+7H3D30G3R0S" + std::to_string(heroChecksum(hero)) + "Z"),
        scrambled("P7H3D30G3R0 S" + std::to_string(heroChecksum(hero)) + "Z"),
        scrambled("P7H99999999999999999999D30G3R0S0Z"),
        scrambled(monsterTokenText({7, 3, 30, 3})),
        scrambleKeyed(text, "0123456789abcdef"),
        text,
        "",
    };
    for (const std::string& token : forged)
        EXPECT_FALSE(readHeroToken(token, kKey)) << scrambled(token);
    // The two kinds of token must not pass for each other; the list above tries the opposite
    // direction.
    EXPECT_FALSE(readMonsterToken(heroToken(hero, kKey), kKey));
}
