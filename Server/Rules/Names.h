#pragma once

#include "Server/Rules/Records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvs
{

// Every new player is called this until they choose a name; many players share it.
inline constexpr std::string_view kUnnamed = "NoName";
// Naming oneself the first time counts as a change.
inline constexpr int kMostNameChanges = 3;
inline constexpr std::int64_t kSecondsBetweenRenames = std::int64_t{7} * 24 * 3600;

// 3 bytes or more and at most 12 characters, each a letter, a digit or a Hangul syllable; not a reserved word.
bool isUsableName(std::string_view name);

// Well-formed UTF-8: every text that other players' replies carry must be, or those replies are not JSON.
bool isWellFormedText(std::string_view text);

// Names are unique without regard to the case of Latin letters.
std::string nameKey(std::string_view name);

struct NameChange
{
    std::string_view current;
    int changesSoFar = 0;
    std::int64_t lastChangeAt = 0;
    std::int64_t now = 0;
    std::string_view wanted;
    bool takenByAnother = false;
};

// The result code of a rename: 100, or why it is refused.
int judgeNameChange(const NameChange& change);

// Everyone hears of a player who names themselves for the first time: a free-text notice.
inline constexpr int kNamingNoticeType = 90;
NoticeRecord namingNotice(std::string_view name, std::int64_t now);

} // namespace kvs
