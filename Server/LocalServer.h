#pragma once

#include "Server/GameServer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kvs
{

// The packaged resources beside the running program: <program's folder>/../Resources.
std::filesystem::path packagedResources();

// The game server that the game runs in its own process: on a free loopback port, its database in the data
// folder, reading the base data that the game ships.
class LocalServer
{
public:
    // Without a clock, the system's; without a seed, a random one. Returns one line saying why it failed, or
    // nothing when it runs.
    std::string start(const std::filesystem::path& dataDir, const std::filesystem::path& resources,
                      Clock* clock = nullptr, std::optional<std::uint32_t> seed = std::nullopt);
    void stop() { server_.stop(); }
    // HOST:PORT to reach it at.
    std::string address() const;

private:
    SystemClock systemClock_;
    std::optional<SeededRandom> random_;
    GameServer server_;
    int port_ = 0;
};

} // namespace kvs
