/*
 * Checks URL encoding, and decoding that reads hex pairs as loosely as a formatted stream does.
 * Fixed cases show the results, and a sweep over one-byte and two-byte inputs compares hexToChar
 * with a real stream. A pair without a number gives no value, and urlDecode then refuses the whole
 * text.
 */
#include "Protocol/UrlCoding.h"

#include <gtest/gtest.h>

#include <sstream>

using protocol::hexToChar;
using protocol::urlDecode;
using protocol::urlEncode;

TEST(UrlCoding, EncodesEveryByteButLettersDigitsAndThreeMarks)
{
    EXPECT_EQ(urlEncode("a.b c~"), "a%2eb%20c~");
    EXPECT_EQ(urlEncode("가"), "%ea%b0%80");
    EXPECT_EQ(urlEncode("A-Z_0+&=%\n"), "A-Z_0%2b%26%3d%25%0a");
    EXPECT_EQ(protocol::charToHex(10), "%0a");

    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // The null byte and bytes above 127 must survive the round trip too.
    EXPECT_EQ(urlDecode(urlEncode(everyByte)), everyByte);
}

TEST(UrlCoding, DecodesLikeTheServerAndRefusesWhatHoldsNoNumber)
{
    struct Case
    {
        std::string text;
        std::optional<std::string> decoded;
    };
    // The pair need not be two digits: "4g" stops at the g and gives 4, " 5" skips the space, and
    // "-1" wraps to 0xff. A percent sign at the very end decodes to a null byte.
    const Case cases[] = {
        {"a%2Eb+c", "a.b+c"}, {"%41%4a", "AJ"},      {"end%", std::string("end\0", 4)},
        {"%4g", "\x04"},      {"%4", "\x04"},        {"% 5x", "\x05x"},
        {"%-1", "\xff"},      {"%zz", std::nullopt}, {"ok%", std::string("ok\0", 3)},
        {"% ", std::nullopt}, {"%0x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(urlDecode(c.text), c.decoded) << c.text;
}

TEST(UrlCoding, HexPairsReadAsAFormattedStreamReadsThem)
{
    const auto streamRead = [](const std::string& pair) -> std::optional<unsigned char>
    {
        // A stream would fail on empty input, so this case is answered before one is made.
        if (pair.empty())
            return 0;
        std::istringstream stream(pair);
        short value = 0;
        stream >> std::hex >> value;
        if (stream.fail())
            return std::nullopt;
        return static_cast<unsigned char>(value);
    };
    for (int first = 0; first < 256; ++first)
    {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(hexToChar(one), streamRead(one)) << first;
        for (int second = 0; second < 256; ++second)
        {
            const std::string pair = one + static_cast<char>(second);
            ASSERT_EQ(hexToChar(pair), streamRead(pair)) << first << "," << second;
        }
    }
}
