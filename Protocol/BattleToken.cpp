#include "Protocol/BattleToken.h"

#include "Protocol/Scramble.h"

#include <array>
#include <charconv>

namespace protocol
{
namespace
{

// Marker letters: one before each number, the last one closes the text.
constexpr std::string_view kHeroLetters = "PHDGRSZ";   // index, hits, damage, earned, healed, checksum
constexpr std::string_view kMonsterLetters = "MATECX"; // index, blows, damage taken, earned, checksum

// Arithmetic modulo 2^64, the same on every machine; the result reads back as a signed number.
std::uint64_t wrap(std::int64_t value)
{
    return static_cast<std::uint64_t>(value);
}

std::int64_t unwrap(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

template <std::size_t N> std::string compose(std::string_view letters, const std::array<std::int64_t, N>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < N; ++i)
    {
        text += letters[i];
        text += std::to_string(numbers[i]);
    }
    text += letters[N];
    return text;
}

// The numbers of a text made by `compose`, only when composing them again gives the same text: no blanks, signs
// or leading zeros slip through.
template <std::size_t N>
std::optional<std::array<std::int64_t, N>> parse(std::string_view text, std::string_view letters)
{
    std::array<std::int64_t, N> numbers{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < N; ++i)
    {
        if (at == end || *at != letters[i])
            return std::nullopt;
        ++at;
        const auto [next, failure] = std::from_chars(at, end, numbers[i]);
        if (failure != std::errc() || next == at)
            return std::nullopt;
        at = next;
    }
    if (end - at != 1 || *at != letters[N] || compose(letters, numbers) != text)
        return std::nullopt;
    return numbers;
}

} // namespace

std::int64_t heroChecksum(const HeroReport& r)
{
    const std::uint64_t sum = 7 * wrap(r.hatkcount) + wrap(r.hatkdmg / 3) + 5 * wrap(r.earned) + wrap(r.healed / 2);
    return unwrap(wrap(r.useridx) * sum);
}

std::int64_t monsterChecksum(const MonsterReport& r)
{
    // The index times 3/2, truncated toward zero, without overflowing on the way.
    const std::uint64_t scaled = wrap(r.useridx) + wrap(r.useridx / 2);
    const std::uint64_t sum = 11 * wrap(r.eatkcount) + wrap(r.eatkdmg / 2);
    return unwrap(scaled * sum);
}

std::string heroTokenText(const HeroReport& r)
{
    return compose(kHeroLetters, std::array{r.useridx, r.hatkcount, r.hatkdmg, r.earned, r.healed, heroChecksum(r)});
}

std::string monsterTokenText(const MonsterReport& r)
{
    return compose(kMonsterLetters, std::array{r.useridx, r.eatkcount, r.eatkdmg, r.earned, monsterChecksum(r)});
}

std::string heroToken(const HeroReport& report, std::string_view key)
{
    return scrambleKeyed(heroTokenText(report), key);
}

std::string monsterToken(const MonsterReport& report, std::string_view key)
{
    return scrambleKeyed(monsterTokenText(report), key);
}

std::optional<HeroReport> readHeroToken(std::string_view token, std::string_view key)
{
    const auto numbers = parse<6>(scrambleKeyed(token, key), kHeroLetters);
    if (!numbers)
        return std::nullopt;
    const auto& n = *numbers;
    const HeroReport report{n[0], n[1], n[2], n[3], n[4]};
    if (heroChecksum(report) != n[5])
        return std::nullopt;
    return report;
}

std::optional<MonsterReport> readMonsterToken(std::string_view token, std::string_view key)
{
    const auto numbers = parse<5>(scrambleKeyed(token, key), kMonsterLetters);
    if (!numbers)
        return std::nullopt;
    const auto& n = *numbers;
    const MonsterReport report{n[0], n[1], n[2], n[3]};
    if (monsterChecksum(report) != n[4])
        return std::nullopt;
    return report;
}

} // namespace protocol
