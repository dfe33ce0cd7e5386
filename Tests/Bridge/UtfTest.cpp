/*
 * Pins both directions of the text conversion: valid text comes back byte for byte, and invalid
 * input turns into U+FFFD instead of being dropped.
 */
#include "Classes/Bridge/Utf.h"

#include <gtest/gtest.h>

namespace kelvadore
{
namespace
{

TEST(UtfTest, KoreanEmojiAndNulSurviveTheRoundTrip)
{
    // The length 3 keeps the NUL inside the text; without it the string would end after the a.
    const std::string texts[] = {"", "plain", "한글 텍스트", "🎮🧾 and 😀", std::string("a\0b", 3)};
    for (const std::string& text : texts)
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    EXPECT_EQ(utf8ToUtf16("🎮"), u"\U0001F3AE");
    EXPECT_EQ(utf8ToUtf16("한"), u"한");
}

TEST(UtfTest, WhatIsNotValidBecomesTheReplacementCharacter)
{
    // Each byte of a broken sequence gives its own U+FFFD, so the cut-short E2 82 gives two.
    const struct
    {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xE2\x82", u"\uFFFD\uFFFD"},                     // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace kelvadore
