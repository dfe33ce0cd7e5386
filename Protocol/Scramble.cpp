/*
 * Exclusive-or over a copy of the input, with one byte or a repeating key, so the length is kept
 * and zero bytes may appear.
 */
#include "Protocol/Scramble.h"

namespace protocol
{

std::string scrambleBytes(std::string_view text, uint8_t byte)
{
    std::string scrambled(text);
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ byte);
    return scrambled;
}

std::string scrambleKeyed(std::string_view text, std::string_view key)
{
    // Below, i & 15 reaches key[15], so a shorter key would be read past its end.
    if (key.size() != kScrambleKeyLength)
        key = kDefaultScrambleKey;
    std::string scrambled(text);
    for (size_t i = 0; i < scrambled.size(); ++i)
        scrambled[i] = static_cast<char>(static_cast<uint8_t>(scrambled[i]) ^ static_cast<uint8_t>(key[i & 15]));
    return scrambled;
}

} // namespace protocol
