/*
 * Checks text and names byte by byte and decides whether a rename may go ahead. nextCodePoint is
 * the decoder under both isWellFormedText and isUsableName: each loops on an offset that the
 * decoder moves forward. judgeNameChange tests the player's rename limits first and the wanted
 * name afterwards, so the earliest failing rule gives the result code.
 */
#include "Server/Rules/Names.h"

#include "Server/Rules/Results.h"

#include <array>
#include <optional>

namespace kvs
{
namespace
{

constexpr std::size_t kFewestNameBytes = 3;
constexpr std::size_t kMostNameCharacters = 12;

// Words that would pass a player off as the game's staff, as whole names or inside one.
constexpr std::array<std::string_view, 6> kReservedWords{"admin",  "operator", "noname",
                                                         "운영자", "관리자",   "gamemaster"};

// The next code point of well-formed UTF-8, or nothing for a malformed, overlong or surrogate sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at)
{
    // char may be signed, and then bytes from 0x80 up would compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xe0) == 0xc0 ? 2
                       : (lead & 0xf0) == 0xe0 ? 3
                       : (lead & 0xf8) == 0xf0 ? 4
                                               : 0;
    if (length == 0)
        return std::nullopt;
    constexpr std::array<unsigned char, 5> kLeadBits{0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t point = lead & kLeadBits.at(length);
    // Comes before the continuation bytes are read, so a sequence cut off at the end of the text
    // is refused instead of read past.
    if (at + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xc0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: EA B0 80 goes from 0xA to 0x2B0 to 0xAC00, the
        // first Hangul syllable.
        point = (point << 6) | (byte(at + i) & 0x3f);
    }
    // The smallest code point each length may carry; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest.at(length) || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return std::nullopt;
    // The offset moves only on success, and by at least one byte, so the callers' loops come to an
    // end.
    at += length;
    return point;
}

bool isNameCharacter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c >= 0xac00 && c <= 0xd7a3);
}

} // namespace

std::string nameKey(std::string_view name)
{
    std::string key(name);
    // Bytes of multi-byte characters are all 0x80 or above, so Hangul passes through unchanged.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool isWellFormedText(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
        if (!nextCodePoint(text, at))
            return false;
    return true;
}

bool isUsableName(std::string_view name)
{
    // Counts bytes, not characters: a single Hangul syllable is long enough, two Latin letters are
    // not.
    if (name.size() < kFewestNameBytes)
        return false;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size();)
    {
        const auto point = nextCodePoint(name, at);
        if (!point || !isNameCharacter(*point) || ++characters > kMostNameCharacters)
            return false;
    }
    const std::string key = nameKey(name);
    for (const std::string_view word : kReservedWords)
        if (key.find(word) != std::string::npos)
            return false;
    return true;
}

int judgeNameChange(const NameChange& change)
{
    // The limits do not apply while the player still has the default name. Its folded form is a
    // reserved word, so a rename cannot bring a player back to it.
    if (change.current != kUnnamed)
    {
        if (change.changesSoFar >= kMostNameChanges)
            return kResultNameNoMore;
        if (change.now - change.lastChangeAt < kSecondsBetweenRenames)
            return kResultNameNotNow;
    }
    if (!isUsableName(change.wanted))
        return kResultNameUnusable;
    if (change.takenByAnother)
        return kResultNameTaken;
    return kResultOk;
}

NoticeRecord namingNotice(std::string_view name, std::int64_t now)
{
    NoticeRecord notice;
    notice.name = std::string(name);
    notice.subname = "새로운 영웅으로 등장했습니다.";
    notice.type = kNamingNoticeType;
    notice.value = 1;
    notice.createdAt = now;
    return notice;
}

} // namespace kvs
