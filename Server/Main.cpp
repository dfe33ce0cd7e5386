// kelvadore-server: the game server on its own, for several players on one machine or a trusted network.
#include "Server/GameServer.h"
#include "Server/LocalServer.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

namespace
{

struct Address
{
    std::string host;
    int port = 0;
};

// HOST:PORT, with an IPv6 host in brackets.
std::optional<Address> parseAddress(const std::string& text)
{
    // The last colon divides host from port, so "[::1]:8080" gives "[::1]" and 8080.
    const std::size_t colon = text.rfind(':');
    // Refusing an empty host here also keeps front() and back() below off an empty string.
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    Address address{text.substr(0, colon), 0};
    // The brackets only belong to the written form; the server gets the bare "::1". "[]" becomes
    // empty and is refused below.
    if (address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, failure] = std::from_chars(first, last, address.port);
    // The number must reach to the end of the text, so "host:80x" fails, as do "host:" and
    // "host:70000". Port 0 passes and asks for a free port.
    if (failure != std::errc() || end != last || first == last || address.port < 0 || address.port > 65535 ||
        address.host.empty())
        return std::nullopt;
    return address;
}

// Returns the exit status: 0 after a stop by signal or a call for help, 1 when the server cannot
// start, 2 when the command line is wrong.
int run(int argc, char** argv)
{
    CLI::App app{"The Kelvadorestrike game server. It trusts its network: many pages carry only a player's number, "
                 "so it listens on loopback unless told otherwise.",
                 "kelvadore-server"};
    std::string listen = "127.0.0.1:8080";
    std::string database;
    std::filesystem::path baseData = kvs::packagedResources() / "Json";
    // Left empty until the options are parsed, because the defaults of these two depend on the
    // final --base-data.
    std::optional<std::filesystem::path> scripts;
    std::optional<std::filesystem::path> coupons;
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 takes a free one")->capture_default_str();
    app.add_option("--database", database, "the SQLite file of the players' state, made when missing")->required();
    app.add_option("--base-data", baseData, "the folder of the four base-data documents")->capture_default_str();
    app.add_option("--scripts", scripts, "the folder of the scripted scenes (default: script/ beside --base-data)");
    app.add_option("--coupons", coupons, "the coupon table (default: Server/coupons.tsv beside --base-data)");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& help)
    {
        // CallForHelp is itself a ParseError, so it has to be caught first, or asking for help
        // would end with status 2.
        return app.exit(help);
    }
    catch (const CLI::ParseError& failure)
    {
        std::cerr << "kelvadore-server: " << failure.what() << '\n';
        return 2;
    }
    const auto address = parseAddress(listen);
    if (!address)
    {
        std::cerr << "kelvadore-server: --listen wants HOST:PORT, not \"" << listen << "\"\n";
        return 2;
    }

    // Every thread the server starts inherits this mask, so the two signals reach the wait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server starts its threads. A signal that arrives during the start stays
    // pending, and sigwait then takes it at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The server keeps pointers to the clock and the random numbers, so both are declared before
    // it and outlive it.
    kvs::SystemClock clock;
    kvs::SeededRandom random(std::random_device{}());
    kvs::GameServer server;
    kvs::ServerSettings settings;
    settings.listenHost = address->host;
    settings.port = address->port;
    settings.database = database;
    settings.baseData = baseData;
    // With --base-data /srv/data/Json the scripts come from /srv/data/script and the coupons from
    // /srv/data/Server/coupons.tsv.
    settings.scripts = scripts.value_or(baseData.parent_path() / "script");
    settings.coupons = coupons.value_or(baseData.parent_path() / "Server" / "coupons.tsv");
    const kvs::Started started = server.start(settings, clock, random);
    if (!started)
    {
        std::cerr << "kelvadore-server: " << started.error << '\n';
        return 1;
    }
    // Prints the port really in use, which differs from the one asked for when that was 0.
    // std::endl flushes, so a program reading this through a pipe sees it right away.
    std::cout << "kelvadore-server: listening on " << address->host << ':' << started.port << std::endl;

    int signal = 0;
    // The pages are served on other threads while this one sleeps here; either signal ends the
    // wait, and which one it was makes no difference.
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}

} // namespace

// What nothing else catches ends the program with its one line and a failing status, not an abort.
int main(int argc, char** argv)
{
    try
    {
        return run(argc, argv);
    }
    catch (const std::exception& failure)
    {
        std::cerr << "kelvadore-server: " << failure.what() << '\n';
        return 1;
    }
}
