/*
 * Starts a GameServer on loopback for the game's own process, with its paths derived from two
 * folders, and remembers the port it was given. The server is declared after the clock and the
 * random numbers it uses, so it is destroyed before them.
 */
#include "Server/LocalServer.h"

#include <random>
#include <system_error>

namespace kvs
{

std::filesystem::path packagedResources()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A program at /opt/game/bin/run gives /opt/game/Resources; if the link cannot be read, the
    // path is relative to the working folder.
    return error ? std::filesystem::path("Resources") : program.parent_path().parent_path() / "Resources";
}

std::string LocalServer::start(const std::filesystem::path& dataDir, const std::filesystem::path& resources,
                               Clock* clock, std::optional<std::uint32_t> seed)
{
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
        return "cannot make the data folder " + dataDir.string() + ": " + error.message();
    random_.emplace(seed ? *seed : std::random_device{}());
    ServerSettings settings;
    settings.listenHost = "127.0.0.1";
    settings.port = 0;
    settings.database = dataDir / "server.db";
    settings.baseData = resources / "Json";
    settings.scripts = resources / "script";
    settings.coupons = resources / "Server" / "coupons.tsv";
    const Started started = server_.start(settings, clock ? *clock : systemClock_, *random_);
    if (!started)
        return started.error;
    // Only a successful start sets the port; before the first one, address() ends in ":0".
    port_ = started.port;
    return {};
}

std::string LocalServer::address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

} // namespace kvs
