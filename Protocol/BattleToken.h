#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol
{

// The two tokens that vouch for a battle report. Each is a text of numbers, every one behind a marker letter and
// the last letter closing it, scrambled with the keyed scrambler; the client percent-encodes the scrambled bytes
// like any other field. The checksums are 64-bit and wrap: both sides compute them with these functions.

struct HeroReport
{
    std::int64_t useridx = 0;
    std::int64_t hatkcount = 0;
    std::int64_t hatkdmg = 0;
    std::int64_t earned = 0;
    std::int64_t healed = 0;
};

struct MonsterReport
{
    std::int64_t useridx = 0;
    std::int64_t eatkcount = 0;
    std::int64_t eatkdmg = 0;
    std::int64_t earned = 0;
};

std::int64_t heroChecksum(const HeroReport& report);
std::int64_t monsterChecksum(const MonsterReport& report);

// The plain texts, before scrambling.
std::string heroTokenText(const HeroReport& report);
std::string monsterTokenText(const MonsterReport& report);

// The scrambled tokens, as the report carries them ("check" and "echeck").
std::string heroToken(const HeroReport& report, std::string_view key);
std::string monsterToken(const MonsterReport& report, std::string_view key);

// What a scrambled token says, when it is well formed and its checksum holds; nothing otherwise.
std::optional<HeroReport> readHeroToken(std::string_view token, std::string_view key);
std::optional<MonsterReport> readMonsterToken(std::string_view token, std::string_view key);

} // namespace protocol
