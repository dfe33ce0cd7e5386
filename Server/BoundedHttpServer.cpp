#include "Server/BoundedHttpServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kvs
{
namespace
{

using SteadyClock = std::chrono::steady_clock;

// The request line and headers; the game's are a few hundred bytes.
constexpr std::size_t kLongestHead = std::size_t{16} * 1024;
// A worker that has had nothing to do for this long ends, down to the few that always wait.
constexpr auto kWorkerRest = std::chrono::seconds(10);
constexpr std::size_t kStandingWorkers = 4;
// After refusing a request that was still arriving, the server reads on for a moment and throws it away, so that a
// client still sending sees the refusal rather than a reset connection; then it closes whatever is left.
constexpr auto kLingering = std::chrono::seconds(1);

// Why a request was cut short; the answer's status says so.
enum class Cut
{
    None,
    TooSlow,  // its head and body did not arrive by the deadline: 408
    TooLarge, // longer than the server takes: 413
    Refused,  // answered before its body was read: whatever remains of it is not a request
    Halted,   // the server is stopping
};

int statusOf(Cut cut)
{
    return cut == Cut::TooSlow ? 408 : cut == Cut::TooLarge ? 413 : 0;
}

// Waits until the socket is ready for `events` or the halt signal fires. True when the socket is ready; false on
// time out, halt, or failure.
bool awaitSocket(int sock, int haltSignal, short events, SteadyClock::time_point until, bool& halted)
{
    for (;;)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SteadyClock::now()).count();
        if (left <= 0)
            return false;
        std::array<pollfd, 2> watched{{{sock, events, 0}, {haltSignal, POLLIN, 0}}};
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(std::min<long long>(left, 60000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        // What the client has sent, or room to answer it, comes first: a reply in progress ends as it should.
        if (watched[0].revents != 0)
            return true;
        if (watched[1].revents != 0)
        {
            halted = true;
            return false;
        }
    }
}

void ipAndPort(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    port = address.ss_family == AF_INET6  ? ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port)
           : address.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port)
                                          : 0;
    std::array<char, NI_MAXHOST> host{};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host.data(), host.size(), nullptr, 0,
                    NI_NUMERICHOST) == 0)
        ip = host.data();
}

// One client's connection, as the library reads and writes it. Each request may take the bytes of one head and one
// body, and must have sent them by its deadline; past either, reads fail and the connection is cut.
class Connection final : public httplib::Stream
{
public:
    Connection(int sock, int haltSignal, const ConnectionLimits& limits, SteadyClock::duration writeTimeout)
        : sock_(sock), haltSignal_(haltSignal), limits_(limits), writeTimeout_(writeTimeout)
    {
    }

    // Waits for the next request to begin and starts its deadline and allowance. False when none came in time.
    bool awaitRequest()
    {
        bool halted = false;
        if (begin_ == end_ && !awaitSocket(sock_, haltSignal_, POLLIN, SteadyClock::now() + limits_.idle, halted))
            return false;
        deadline_ = SteadyClock::now() + limits_.request;
        allowance_ = kLongestHead + limits_.body;
        return true;
    }

    void cut(Cut why)
    {
        if (cut_ == Cut::None)
            cut_ = why;
    }
    Cut cutShort() const { return cut_; }

    // Closes the socket; a cut connection first reads on briefly, keeping nothing, for the reason given above.
    void close()
    {
        if (cut_ == Cut::TooSlow || cut_ == Cut::TooLarge || cut_ == Cut::Refused)
        {
            ::shutdown(sock_, SHUT_WR);
            const auto until = SteadyClock::now() + kLingering;
            std::array<char, 4096> discard{};
            std::size_t drained = 0;
            bool halted = false;
            while (drained < limits_.body && awaitSocket(sock_, haltSignal_, POLLIN, until, halted))
            {
                const ssize_t got = ::recv(sock_, discard.data(), discard.size(), 0);
                if (got <= 0)
                    break;
                drained += static_cast<std::size_t>(got);
            }
        }
        ::shutdown(sock_, SHUT_RDWR);
        ::close(sock_);
    }

    bool is_readable() const override
    {
        if (begin_ != end_)
            return true;
        bool halted = false;
        return cut_ == Cut::None && awaitSocket(sock_, haltSignal_, POLLIN, deadline_, halted);
    }

    bool is_writable() const override
    {
        bool halted = false;
        return awaitSocket(sock_, haltSignal_, POLLOUT, SteadyClock::now() + writeTimeout_, halted);
    }

    ssize_t read(char* ptr, size_t size) override
    {
        if (cut_ != Cut::None || size == 0)
            return -1;
        if (allowance_ == 0)
        {
            cut(Cut::TooLarge);
            return -1;
        }
        if (begin_ == end_ && !fill())
            return -1;
        const std::size_t n = std::min({size, end_ - begin_, allowance_});
        std::memcpy(ptr, buffer_.data() + begin_, n);
        begin_ += n;
        allowance_ -= n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        for (;;)
        {
            const ssize_t sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (sent >= 0 || errno != EINTR)
                return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ipAndPort(address, length, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ipAndPort(address, length, ip, port);
    }

    socket_t socket() const override { return sock_; }

private:
    // Reads what has arrived into the buffer, waiting no later than the request's deadline.
    bool fill()
    {
        bool halted = false;
        if (!awaitSocket(sock_, haltSignal_, POLLIN, deadline_, halted))
        {
            cut(halted ? Cut::Halted : Cut::TooSlow);
            return false;
        }
        for (;;)
        {
            const ssize_t got = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
    }

    int sock_;
    int haltSignal_;
    const ConnectionLimits& limits_;
    SteadyClock::duration writeTimeout_;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    SteadyClock::time_point deadline_{};
    std::size_t allowance_ = 0;
    Cut cut_ = Cut::None;
};

// The connection that this thread serves: the library's hooks for a request run on the worker that reads it.
thread_local Connection* serving = nullptr;
// Set on the listening thread while it turns a connection away because every worker is taken.
thread_local bool turningAway = false;

// Workers started as connections come, up to a limit; a connection that finds them all taken is handed back at
// once, on the listening thread, to be turned away.
class WorkerPool final : public httplib::TaskQueue
{
public:
    explicit WorkerPool(std::size_t most) : most_(std::max<std::size_t>(most, 1)) {}

    void enqueue(std::function<void()> job) override
    {
        {
            std::unique_lock lock(mutex_);
            reapRested();
            if (jobs_.size() >= waiting_ && workers_.size() >= most_)
            {
                lock.unlock();
                turningAway = true;
                job();
                turningAway = false;
                return;
            }
            if (jobs_.size() >= waiting_)
                workers_.emplace_back([this] { work(); });
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    void shutdown() override
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }

private:
    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;)
        {
            ++waiting_;
            const bool woken = wake_.wait_for(lock, kWorkerRest, [this] { return stopping_ || !jobs_.empty(); });
            --waiting_;
            if (jobs_.empty() && (stopping_ || (!woken && workers_.size() - rested_.size() > kStandingWorkers)))
                break;
            if (jobs_.empty())
                continue;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
        if (!stopping_)
            rested_.push_back(std::this_thread::get_id());
    }

    // Joins the workers that ended for want of work; called under the lock.
    void reapRested()
    {
        for (const std::thread::id id : rested_)
        {
            const auto found =
                std::find_if(workers_.begin(), workers_.end(), [id](const std::thread& t) { return t.get_id() == id; });
            if (found != workers_.end())
            {
                found->join();
                workers_.erase(found);
            }
        }
        rested_.clear();
    }

    std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<std::function<void()>> jobs_;
    std::list<std::thread> workers_;
    std::vector<std::thread::id> rested_;
    std::size_t waiting_ = 0;
    bool stopping_ = false;
};

constexpr const char* kJson = "application/json; charset=utf-8";

// Why a request's body is refused before any of it is read: the server takes only plain bodies (a compressed one
// could unpack to any size) of at most the longest length.
int bodyRefusal(const httplib::Request& request, std::size_t longest)
{
    const std::string encoding = request.get_header_value("Content-Encoding");
    if (!encoding.empty() && encoding != "identity")
        return 415;
    if (request.has_header("Content-Length") && request.get_header_value<std::uint64_t>("Content-Length") > longest)
        return 413;
    return 0;
}

} // namespace

BoundedHttpServer::BoundedHttpServer(const ConnectionLimits& limits, RefusalBody refusalBody)
    : limits_(limits), refusalBody_(std::move(refusalBody)), haltSignal_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // The library takes the pool it is given and deletes it when it stops listening.
    new_task_queue = [most = static_cast<std::size_t>(std::max(limits_.connections, 1))]
    { return std::make_unique<WorkerPool>(most).release(); };
    set_payload_max_length(limits_.body);

    // A body that will be refused is answered before it is read; what the client still sends is not a request.
    const auto refuseEarly = [this](const httplib::Request& request, httplib::Response& response)
    {
        const int status = bodyRefusal(request, limits_.body);
        if (status != 0)
        {
            if (serving)
                serving->cut(Cut::Refused);
            response.status = status;
        }
        return status;
    };
    set_expect_100_continue_handler([refuseEarly](const httplib::Request& request, httplib::Response& response)
                                    { return refuseEarly(request, response) == 0 ? 100 : response.status; });
    set_pre_routing_handler(
        [this, refuseEarly](const httplib::Request& request, httplib::Response& response)
        {
            if (refuseEarly(request, response) == 0)
                return HandlerResponse::Unhandled;
            response.set_content(refusalBody_(response.status), kJson);
            return HandlerResponse::Handled;
        });
    // Every answer the server gives by itself has a body in the pages' own form. A request cut short says why.
    set_error_handler(
        [this](const httplib::Request&, httplib::Response& response)
        {
            if (serving)
                if (const int status = statusOf(serving->cutShort()); status != 0)
                    response.status = status;
            if (response.body.empty())
                response.set_content(refusalBody_(response.status), kJson);
        });
}

BoundedHttpServer::~BoundedHttpServer()
{
    if (haltSignal_ >= 0)
        ::close(haltSignal_);
}

void BoundedHttpServer::halt()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(haltSignal_, &one, sizeof one);
    stop();
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock)
{
    if (turningAway)
    {
        // Nothing here may wait: the listening thread is the one turning it away.
        const std::string body = refusalBody_(503);
        const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: " + std::string(kJson) +
                                   "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        [[maybe_unused]] const ssize_t sent = ::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return false;
    }
    Connection connection(sock, haltSignal_, limits_,
                          std::chrono::seconds(write_timeout_sec_) + std::chrono::microseconds(write_timeout_usec_));
    serving = &connection;
    bool answered = true;
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left)
    {
        if (!connection.awaitRequest())
            break;
        bool closed = false;
        answered = process_request(connection, left == 1, closed, nullptr);
        if (!answered || closed || connection.cutShort() != Cut::None)
            break;
    }
    serving = nullptr;
    connection.close();
    return answered;
}

} // namespace kvs
