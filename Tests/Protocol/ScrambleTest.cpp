/*
 * Checks that scrambling with a single byte or with a key keeps the length, changes the text and
 * is undone by a second pass with the same secret.
 */
#include "Protocol/Scramble.h"

#include <gtest/gtest.h>

using namespace protocol;

TEST(Scramble, BothScramblersUndoThemselves)
{
    // Multi-byte characters and the bytes 0x01 and 0xff show that the scramblers work on raw
    // bytes.
    const std::string text = "{\"UserData\":{\"version\":5}} 가나다 \x01\xff";
    const std::string bytes = scrambleBytes(text, kDefaultScrambleByte);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_NE(bytes, text);
    EXPECT_EQ(scrambleBytes(bytes, kDefaultScrambleByte), text);

    const std::string keyed = scrambleKeyed(text, kDefaultScrambleKey);
    EXPECT_EQ(keyed.size(), text.size());
    EXPECT_NE(keyed, text);
    EXPECT_EQ(scrambleKeyed(keyed, kDefaultScrambleKey), text);
}

TEST(Scramble, TheKeyRepeatsEverySixteenBytes)
{
    // With forty equal letters, differences in the output come from the key and position alone.
    const std::string same(40, 'a');
    const std::string keyed = scrambleKeyed(same, kDefaultScrambleKey);
    for (size_t i = 0; i + 16 < keyed.size(); ++i)
        EXPECT_EQ(keyed[i], keyed[i + 16]) << i;
    EXPECT_NE(keyed[0], keyed[1]);
    // Another key scrambles otherwise; a key that is not 16 characters long falls back to the shared default.
    EXPECT_NE(scrambleKeyed(same, "0123456789abcdef"), keyed);
    EXPECT_EQ(scrambleKeyed(same, "short"), keyed);
    static_assert(kDefaultScrambleKey.size() == kScrambleKeyLength);
}
