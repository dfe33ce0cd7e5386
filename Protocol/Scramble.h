#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace protocol
{

// The defaults that the client and the game server share. Both read them as settings, so that a deployment can
// change them on both sides together.
inline constexpr uint8_t kDefaultScrambleByte = 0x5A;
inline constexpr std::string_view kDefaultScrambleKey = "Kv7dQ2rTm9Lx4bWz";
inline constexpr size_t kScrambleKeyLength = 16;

struct ScrambleSettings
{
    uint8_t byte = kDefaultScrambleByte;
    std::string key{kDefaultScrambleKey}; // 16 letters and digits
};

// Every byte exclusive-or the one byte; the same call undoes it.
std::string scrambleBytes(std::string_view text, uint8_t byte);

// Byte i exclusive-or character (i & 15) of the 16-character key; the same call undoes it. A key of another length
// is refused in favour of the default, so that the two sides can never disagree on its period.
std::string scrambleKeyed(std::string_view text, std::string_view key);

} // namespace protocol
