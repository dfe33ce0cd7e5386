#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvs
{

struct ClientVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;
};

// The oldest client that may play; older ones are sent to the store.
inline constexpr ClientVersion kOldestClient{3, 0, 1};
// The newest client there is; the login download tells it, and a client that is older updates.
inline constexpr ClientVersion kNewestClient{3, 0, 1};

bool isOutdated(const ClientVersion& client);

// The login key is the games-service account id passed through the byte scrambler, whose byte the client shares.
bool loginKeyMatches(std::string_view userId, std::string_view key, std::uint8_t scrambleByte);

// Guest keys and account ids come from the device; they are kept whole and compared byte for byte.
inline constexpr std::size_t kLongestDeviceKey = 63;

} // namespace kvs
