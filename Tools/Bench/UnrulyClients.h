#pragma once

// Clients that no well-behaved client is: a raw connection that sends exactly what it is told, and a crowd that
// sits idle or trickles a request in without ever finishing it. The server benchmark and the server's tests both
// set them on the game server.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace unruly
{

// A connection to a loopback port that sends what it is told and nothing else.
class RawConnection
{
public:
    explicit RawConnection(int port) : sock_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(sock_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(sock_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }

    // False once the server has closed the connection.
    bool send(const std::string& text)
    {
        for (std::size_t at = 0; at < text.size();)
        {
            const ssize_t sent = ::send(sock_, text.data() + at, text.size() - at, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            at += static_cast<std::size_t>(sent);
        }
        return true;
    }

    // What the server sends until it closes the connection or `within` passes; `closed` says which.
    std::string receive(std::chrono::milliseconds within, bool& closed)
    {
        std::string got;
        closed = false;
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;)
        {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd watched{sock_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
                return got;
            char buffer[4096];
            const ssize_t n = ::recv(sock_, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                closed = true;
                return got;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int sock_;
    bool connected_ = false;
};

// While it lives: `count` connections that send nothing, and `count` that have sent `head` and then add a header
// line every second, never ending it.
class IdleAndTricklingCrowd
{
public:
    IdleAndTricklingCrowd(int port, int count, const std::string& head)
    {
        for (int i = 0; i < count; ++i)
        {
            idle_.push_back(std::make_unique<RawConnection>(port));
            slow_.push_back(std::make_unique<RawConnection>(port));
            connected_ = connected_ && idle_.back()->connected() && slow_.back()->connected();
            slow_.back()->send(head);
        }
        trickle_ = std::thread(
            [this]
            {
                for (int line = 0; !done_; ++line)
                {
                    for (const auto& connection : slow_)
                        connection->send("X-Line-" + std::to_string(line) + ": a\r\n");
                    for (int i = 0; i < 10 && !done_; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
    }
    ~IdleAndTricklingCrowd()
    {
        done_ = true;
        trickle_.join();
    }
    IdleAndTricklingCrowd(const IdleAndTricklingCrowd&) = delete;
    IdleAndTricklingCrowd& operator=(const IdleAndTricklingCrowd&) = delete;

    bool connected() const { return connected_; }

private:
    std::vector<std::unique_ptr<RawConnection>> idle_;
    std::vector<std::unique_ptr<RawConnection>> slow_;
    bool connected_ = true;
    std::atomic<bool> done_ = false;
    std::thread trickle_;
};

} // namespace unruly
