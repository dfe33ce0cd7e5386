/*
 * Decides whether a client is too old to play and whether a login key fits its user id.
 */
#include "Server/Rules/Accounts.h"

#include "Protocol/Scramble.h"

#include <tuple>

namespace kvs
{

bool isOutdated(const ClientVersion& client)
{
    // Compares major first, then minor, then build: 2.9.9 is older than 3.0.1.
    return std::tie(client.major, client.minor, client.build) <
           std::tie(kOldestClient.major, kOldestClient.minor, kOldestClient.build);
}

bool loginKeyMatches(std::string_view userId, std::string_view key, std::uint8_t scrambleByte)
{
    return protocol::scrambleBytes(userId, scrambleByte) == key;
}

} // namespace kvs
