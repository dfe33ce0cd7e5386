#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A kept-alive HTTP/1.1 server on a bare loopback socket that can hang up on a request it has read whole, before a
// byte of the reply: what the client sees when the server died after committing, or a proxy dropped the line. It
// serves one connection at a time and records every request it read, on whichever connection it came.
class HangUpServer
{
public:
    struct Request
    {
        std::string path;
        std::string body;
    };
    // The reply's body (status 200, the connection kept), or nothing to hang up.
    using Answer = std::function<std::optional<std::string>(const Request&)>;

    explicit HangUpServer(Answer answer) : answer_(std::move(answer)), listener_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~HangUpServer()
    {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    HangUpServer(const HangUpServer&) = delete;
    HangUpServer& operator=(const HangUpServer&) = delete;

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    std::vector<Request> requests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // How many of the requests read were for `path`.
    int seen(const std::string& path) const
    {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
    }

private:
    static constexpr int kPollMs = 20;

    // Waits for `fd` to be readable, giving up when the server stops.
    bool readable(int fd) const
    {
        pollfd waiting{fd, POLLIN, 0};
        while (!stopping_)
            if (::poll(&waiting, 1, kPollMs) > 0)
                return true;
        return false;
    }

    void serve()
    {
        while (readable(listener_))
        {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            talk(connection);
            ::close(connection);
        }
    }

    // Requests one after the other on one connection, until the client closes it or a request is hung up on.
    void talk(int connection)
    {
        std::string pending;
        for (;;)
        {
            std::optional<Request> request = readRequest(connection, pending);
            if (!request)
                return;
            {
                const std::lock_guard lock(mutex_);
                requests_.push_back(*request);
            }
            const std::optional<std::string> body = answer_(*request);
            if (!body)
                return;
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body->size()) +
                "\r\nConnection: keep-alive\r\n\r\n" + *body;
            if (::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size()))
                return;
        }
    }

    // One whole request from `pending` and what more the connection brings; nothing when it closes first.
    std::optional<Request> readRequest(int connection, std::string& pending) const
    {
        size_t headEnd = std::string::npos;
        size_t bodyLength = 0;
        for (;;)
        {
            if (headEnd == std::string::npos && (headEnd = pending.find("\r\n\r\n")) != std::string::npos)
                bodyLength = contentLength(pending.substr(0, headEnd));
            if (headEnd != std::string::npos && pending.size() >= headEnd + 4 + bodyLength)
                break;
            char chunk[4096];
            if (!readable(connection))
                return std::nullopt;
            const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0)
                return std::nullopt;
            pending.append(chunk, static_cast<size_t>(got));
        }
        Request request;
        const size_t pathStart = pending.find(' ') + 1;
        request.path = pending.substr(pathStart, pending.find(' ', pathStart) - pathStart);
        request.body = pending.substr(headEnd + 4, bodyLength);
        pending.erase(0, headEnd + 4 + bodyLength);
        return request;
    }

    static size_t contentLength(std::string head)
    {
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const size_t at = head.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }

    Answer answer_;
    int listener_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};
