#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace protocol
{

// Request values: letters, digits, "-", "_" and "~" stay; every other byte becomes "%" and two lower-case hex digits.
std::string urlEncode(std::string_view text);

// Reply bodies: "%" and the next two characters become one byte; every other byte, "+" too, stays as it is.
// nullopt when a "%" is followed by something that holds no hex number at all ("%zz"): the whole body is refused.
std::optional<std::string> urlDecode(std::string_view text);

// "%" and two lower-case hex digits.
std::string charToHex(unsigned char byte);

// Up to two characters read as a hex number the way a formatted stream read of a 16-bit integer reads them: blanks
// first are skipped, a sign is taken, reading stops at the first character that is not a hex digit, and the low
// 8 bits are the byte. An empty pair gives 0; nullopt when no number can be read.
std::optional<unsigned char> hexToChar(std::string_view pair);

} // namespace protocol
