#pragma once

#include <string>
#include <string_view>

namespace kvs
{

// The byte scrambler that the client hides its save with and makes its login key with: every byte is combined by
// exclusive-or with one constant, so scrambling twice gives the text back. Client and server share the constant.
inline constexpr unsigned char kScrambleByte = 0x4b;

inline std::string scrambleBytes(std::string_view text)
{
    std::string out(text);
    for (char& byte : out)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ kScrambleByte);
    return out;
}

} // namespace kvs
