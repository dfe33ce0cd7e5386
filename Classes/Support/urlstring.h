#pragma once

#include "Protocol/UrlCoding.h"

// Percent-encoding of request values and percent-decoding of reply bodies, shared with the game server.
class urlstring
{
public:
    static std::string urlEncode(std::string_view text) { return protocol::urlEncode(text); }
    // nullopt when the body holds a "%" with no hex number after it; treat it as a body that does not parse.
    static std::optional<std::string> urlDecode(std::string_view text) { return protocol::urlDecode(text); }
    static std::string charToHex(unsigned char byte) { return protocol::charToHex(byte); }
    static std::optional<unsigned char> hexToChar(std::string_view pair) { return protocol::hexToChar(pair); }
};
