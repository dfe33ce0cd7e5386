/*
 * Percent-coding in both directions, with no state kept between calls. Encoding goes byte by byte
 * and escapes whatever is not on a short list of kept characters. Decoding takes two hex digits
 * after a percent sign directly and hands any other pair to the more lenient hexToChar, whose
 * failure discards everything decoded so far.
 */
#include "Protocol/UrlCoding.h"

namespace protocol
{

namespace
{

constexpr char kHexDigits[] = "0123456789abcdef";

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string urlEncode(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text)
    {
        // Unsigned, so that a byte from 0x80 up shifts to an index of 8 to 15 and not to a
        // negative one.
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte))
        {
            encoded += c;
            continue;
        }
        encoded += '%';
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 15];
    }
    return encoded;
}

std::string charToHex(unsigned char byte)
{
    return {'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
}

std::optional<unsigned char> hexToChar(std::string_view pair)
{
    if (pair.empty())
        return 0;
    size_t at = 0;
    while (at < pair.size() && isBlank(pair[at]))
        ++at;
    bool negative = false;
    if (at < pair.size() && (pair[at] == '+' || pair[at] == '-'))
        negative = pair[at++] == '-';
    // A stream takes "0x" as the start of a prefix, and with nothing after it reads no number.
    if (at + 1 < pair.size() && pair[at] == '0' && (pair[at + 1] == 'x' || pair[at + 1] == 'X'))
        return std::nullopt;
    int value = 0;
    size_t digits = 0;
    for (; at < pair.size(); ++at, ++digits)
    {
        const int digit = hexValue(pair[at]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    if (digits == 0)
        return std::nullopt;
    // The cast keeps the low 8 bits, so "-1" gives 255.
    return static_cast<unsigned char>(negative ? -value : value);
}

std::optional<std::string> urlDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            decoded += text[i];
            continue;
        }
        // At a final percent sign i + 1 equals the size, which substr allows; the empty pair then
        // decodes to a zero byte.
        const std::string_view pair = text.substr(i + 1, 2);
        // The usual case first: two hex digits.
        const int high = pair.size() == 2 ? hexValue(pair[0]) : -1;
        const int low = high >= 0 ? hexValue(pair[1]) : -1;
        if (low >= 0)
            decoded += static_cast<char>(high * 16 + low);
        else if (const auto byte = hexToChar(pair))
            decoded += static_cast<char>(*byte);
        else
            return std::nullopt;
        // The whole pair is consumed even when only part of it counted: "%4g" gives byte 4 and
        // drops the g. A pair cut short by the end of the text advances only by what is there.
        i += pair.size();
    }
    return decoded;
}

} // namespace protocol
