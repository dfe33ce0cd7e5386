#pragma once

#include <cstdint>

namespace kvs
{

// Mail waits three days for its player; after that it is gone, taken or not.
inline constexpr std::int64_t kMailKeptSeconds = std::int64_t{3} * 86400;

inline bool mailKept(std::int64_t sentAt, std::int64_t now)
{
    return now - sentAt < kMailKeptSeconds;
}

} // namespace kvs
