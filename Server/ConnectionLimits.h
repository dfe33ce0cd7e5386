#pragma once

#include <chrono>
#include <cstddef>

namespace kvs
{

// What one connection may take of the server, so that clients that sit idle, trickle their request in or send far
// too much cannot hold up the other players.
struct ConnectionLimits
{
    // For a request to begin, on a new connection or one kept alive after a reply.
    std::chrono::milliseconds idle{2000};
    // For a request's head and body to arrive whole, counted from its first byte; not reset by each byte.
    std::chrono::milliseconds request{10000};
    // Connections served at once. One more is turned away at once rather than left waiting behind them.
    int connections = 256;
    // The longest body; the longest form any page takes is a few hundred bytes. A longer one is refused, whatever
    // its encoding, after reading about this much of it and keeping none of the rest.
    std::size_t body = std::size_t{64} * 1024;
};

} // namespace kvs
