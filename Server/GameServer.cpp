#include "Server/GameServer.h"

#include "Server/BoundedHttpServer.h"
#include "Server/Data/BaseData.h"
#include "Server/Data/Coupons.h"
#include "Server/Data/Scripts.h"
#include "Server/Pages/Pages.h"
#include "Server/Rules/Starting.h"
#include "Server/Store/Database.h"
#include "Server/Store/Neighbours.h"
#include "Server/Store/PlayerStore.h"

#include <SQLiteCpp/Transaction.h>
#include <httplib.h>

#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kvs
{
namespace
{

// The body of an answer that the HTTP server gives by itself, in the same form as the pages' own refusals.
std::string answerOfServer(int status)
{
    return refusal(status == 404 ? kResultUnknown : status >= 500 ? kResultServerFault : kResultBadField).body;
}

std::string hostAndPort(const std::string& host, int port)
{
    const bool bracket = host.find(':') != std::string::npos;
    return (bracket ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Why a listening socket cannot be had on host:port, in the system's words.
std::string listenProblem(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int failure = getaddrinfo(host.c_str(), service.c_str(), &hints, &found))
        return gai_strerror(failure);
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    const int sock = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (sock < 0)
        return std::strerror(errno);
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    std::string problem = "the address cannot be listened on";
    if (bind(sock, found->ai_addr, found->ai_addrlen) != 0 || listen(sock, 1) != 0)
        problem = std::strerror(errno);
    close(sock);
    return problem;
}

} // namespace

struct GameServer::Running
{
    explicit Running(const ConnectionLimits& limits) : http(limits, answerOfServer) {}

    BaseData base;
    Scripts scripts;
    CouponBook coupons;
    std::unique_ptr<SQLite::Database> db;
    Clock* clock = nullptr;
    Random* random = nullptr;
    std::uint8_t scrambleByte = protocol::kDefaultScrambleByte;
    std::string scrambleKey{protocol::kDefaultScrambleKey};
    std::mutex lock; // one request at a time: the clock, the random numbers and the database are not shared
    BoundedHttpServer http;
    std::thread listener;
    std::atomic<bool> listenerDone = false;
    int listeningSocket = -1;

    void answer(const PageRoute& route, const httplib::Request& request, httplib::Response& response)
    {
        const std::lock_guard guard(lock);
        Reply reply;
        try
        {
            const auto form = Form::parse(request.body);
            if (!form)
                reply = refusal(kResultBadField);
            else
            {
                SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
                PlayerStore store(*db);
                PageContext context{store,
                                    base,
                                    scripts,
                                    *clock,
                                    *random,
                                    scrambleByte,
                                    hostAndPort(request.local_addr, request.local_port),
                                    scrambleKey,
                                    coupons};
                reply = route.page(*form, context);
                if (reply.result == kResultOk || reply.keepChanges)
                    transaction.commit();
            }
        }
        catch (const std::exception& failure)
        {
            std::cerr << "kelvadore-server: " << route.path << ": " << failure.what() << '\n';
            reply = refusal(kResultServerFault);
            response.status = 500;
        }
        response.set_content(reply.body, "application/json; charset=utf-8");
    }
};

GameServer::GameServer() = default;

GameServer::~GameServer()
{
    stop();
}

Started GameServer::start(const ServerSettings& settings, Clock& clock, Random& random)
{
    stop();
    const auto failed = [](std::string error) { return Started{0, std::move(error)}; };
    if (settings.port < 0 || settings.port > 65535)
        return failed(std::to_string(settings.port) + " is not a port");

    auto running = std::make_unique<Running>(settings.connections);
    if (auto problem = running->base.load(settings.baseData))
        return failed("cannot read the base data: " + *problem);
    if (auto problem = startingStateProblem(running->base))
        return failed("the base data in " + settings.baseData.string() + " cannot make new players: " + *problem);
    if (auto problem = running->scripts.load(settings.scripts))
        return failed("cannot read the scripts: " + *problem);
    const auto couponProblem = settings.coupons.empty() ? std::nullopt : running->coupons.load(settings.coupons);
    try
    {
        running->db = openDatabase(settings.database);
        settleNeighbours(*running->db, running->base, clock.now());
    }
    catch (const std::exception& failure)
    {
        return failed("cannot use the database " + settings.database.string() + ": " + failure.what());
    }
    running->clock = &clock;
    running->random = &random;
    running->scrambleByte = settings.scramble.byte;
    running->scrambleKey = settings.scramble.key;

    BoundedHttpServer& http = running->http;
    for (const PageRoute& route : pageRoutes())
        http.Post(std::string(route.path),
                  [&run = *running, &route](const httplib::Request& request, httplib::Response& response)
                  { run.answer(route, request, response); });
    // Reusing the address lets a restart follow a stop at once; unlike the library's default, the port is not
    // shared, so a second server on a port in use is refused.
    http.set_socket_options(
        [&run = *running](socket_t sock)
        {
            const int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            run.listeningSocket = sock;
        });
    http.set_tcp_nodelay(true);

    const int port = settings.port == 0 ? http.bind_to_any_port(settings.listenHost)
                                        : (http.bind_to_port(settings.listenHost, settings.port) ? settings.port : -1);
    if (port <= 0)
        return failed("cannot listen on " + hostAndPort(settings.listenHost, settings.port) + ": " +
                      listenProblem(settings.listenHost, settings.port));
    // The library listens with a queue of five connections; when more players than that connect at once, the
    // others are dropped and their requests fail. Listening again only lengthens the queue.
    if (running->listeningSocket >= 0)
        ::listen(running->listeningSocket, SOMAXCONN);

    // The game plays on without coupons; the coupon box then says that they cannot be read now.
    if (couponProblem)
        std::cerr << "kelvadore-server: no coupons: " << *couponProblem << '\n';

    running->listener = std::thread(
        [&run = *running]
        {
            run.http.listen_after_bind();
            run.listenerDone = true;
        });
    // stop() only reaches a listener that has begun; the socket already queues connections meanwhile.
    while (!running->http.is_running() && !running->listenerDone)
        std::this_thread::yield();
    running_ = std::move(running);
    return {port, {}};
}

void GameServer::stop()
{
    if (!running_)
        return;
    running_->http.halt();
    if (running_->listener.joinable())
        running_->listener.join();
    running_.reset();
}

} // namespace kvs
