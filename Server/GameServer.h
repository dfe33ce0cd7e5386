#pragma once

#include "Protocol/Scramble.h"
#include "Server/ConnectionLimits.h"
#include "Server/Rules/Clock.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kvs
{

struct ServerSettings
{
    std::string listenHost = "127.0.0.1"; // loopback unless told otherwise: many pages carry only a player number
    int port = 0;                         // 0: any free port
    std::filesystem::path database;
    std::filesystem::path baseData;      // the four base-data documents, as the client ships them
    std::filesystem::path scripts;       // the scripted scenes "script_N.json"; a missing folder holds none
    std::filesystem::path coupons;       // the coupon table; without it every coupon is answered 422
    protocol::ScrambleSettings scramble; // the same as the client's
    ConnectionLimits connections;
};

struct Started
{
    int port = 0;      // the port the server listens on
    std::string error; // one line that says why the server could not start, empty when it did

    explicit operator bool() const { return error.empty(); }
};

// The game server: its pages over HTTP on a thread of its own, its state in one SQLite file. Each request runs
// alone, in one transaction. The game starts one in its own process; kelvadore-server runs one by itself.
class GameServer
{
public:
    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // The clock and the random numbers must outlive the server; they are called under the server's lock only.
    Started start(const ServerSettings& settings, Clock& clock, Random& random);
    // Waits for the request in progress, closes the database. Safe to call when not started.
    void stop();

    bool running() const { return running_ != nullptr; }

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

} // namespace kvs
