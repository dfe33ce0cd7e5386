/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Towards UTF-16, takeUtf8 cuts a
 * checked code point off the front of the view until the view is empty; the other way, the loop
 * joins surrogate pairs and appendUtf8 encodes the result. Bad input yields a replacement
 * character and the loop goes on, so neither direction reports an error.
 */
#include "Classes/Bridge/Utf.h"

namespace kelvadore
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    // Picks the shortest form by range: U+20AC falls in the third and becomes E2 82 AC.
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One code point from the front of text; an invalid sequence gives U+FFFD and consumes one byte.
char32_t takeUtf8(std::string_view& text)
{
    // Needs a non-empty view, which the caller's loop condition ensures.
    const auto lead = static_cast<unsigned char>(text.front());
    int length = 0;
    char32_t c = 0;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t least = 0;
    if (lead < 0x80)
        length = 1, c = lead;
    else if ((lead & 0xE0) == 0xC0)
        length = 2, c = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, c = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, c = lead & 0x07, least = 0x10000;
    else
    {
        text.remove_prefix(1);
        return kReplacement;
    }
    // Dropping only the lead byte keeps what follows: E2 41 gives U+FFFD and then "A".
    if (text.size() < static_cast<std::size_t>(length))
    {
        text.remove_prefix(1);
        return kReplacement;
    }
    for (int i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
        {
            text.remove_prefix(1);
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    {
        text.remove_prefix(1);
        return kReplacement;
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return c;
}
} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // No sequence gives more units than it has bytes, so this is enough.
    out.reserve(text.size());
    while (!text.empty())
    {
        const char32_t c = takeUtf8(text);
        if (c < 0x10000)
            out += static_cast<char16_t>(c);
        else
        {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // One unit needs at most three bytes, and a pair needs four for its two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is already used; without this step it would come out again as a lone
            // surrogate.
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            appendUtf8(out, kReplacement);
        else
            appendUtf8(out, unit);
    }
    return out;
}

} // namespace kelvadore
