#pragma once

#include "Server/ConnectionLimits.h"

#include <httplib.h>

#include <functional>
#include <string>

namespace kvs
{

// The HTTP server library's server, with every connection held to its limits: a worker of its own from a pool that
// grows to the limit of connections, a deadline for a request to begin and one for it to arrive whole, and a cap on
// what it may send. A connection past the pool's limit is answered 503 and closed at once. A request that breaks a
// limit is answered (408, 413 or 415) and its connection closed, so that what it had left unsent is never read as
// a request of its own.
class BoundedHttpServer : public httplib::Server
{
public:
    // The body of an answer that the server gives by itself, for its HTTP status.
    using RefusalBody = std::function<std::string(int status)>;

    BoundedHttpServer(const ConnectionLimits& limits, RefusalBody refusalBody);
    ~BoundedHttpServer() override;
    BoundedHttpServer(const BoundedHttpServer&) = delete;
    BoundedHttpServer& operator=(const BoundedHttpServer&) = delete;

    // Stops listening and ends at once every connection's wait for its client.
    void halt();

protected:
    bool process_and_close_socket(socket_t sock) override;

private:
    ConnectionLimits limits_;
    RefusalBody refusalBody_;
    int haltSignal_ = -1; // readable once halt() is called; every wait for a client watches it
};

} // namespace kvs
