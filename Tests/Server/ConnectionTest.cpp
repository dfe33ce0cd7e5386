// Clients that sit idle, trickle a request in or send far too much never hold up the other players, and never make
// the server keep more than a request's worth of what they send.

#include "Tests/Server/ServerFixture.h"
#include "Tools/Bench/UnrulyClients.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace servertest;
using namespace std::chrono_literals;

namespace
{

using SteadyClock = std::chrono::steady_clock;

using unruly::RawConnection;

class ServerConnectionTest : public ServerFixture
{
protected:
    void SetUp() override {}

    void start(const kvs::ConnectionLimits& limits)
    {
        settings_.connections = limits;
        startServer();
    }

    // A whole login over a fresh connection of a well-behaved client, and how long it took; nothing on failure.
    std::optional<SteadyClock::duration> timedLogin(const std::string& guest)
    {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        const auto begun = SteadyClock::now();
        const auto response = client.Post("/userinfo_v2.php", loginBody(guest), "application/x-www-form-urlencoded");
        if (!response || response->status != 200)
            return std::nullopt;
        const rapidjson::Document reply = decodeReply(response->body);
        if (!reply.IsObject())
            return std::nullopt;
        const auto result = reply.FindMember("result");
        if (result == reply.MemberEnd() || !result->value.IsInt() || result->value.GetInt() != 100)
            return std::nullopt;
        return SteadyClock::now() - begun;
    }
};

constexpr const char* kHead = "POST /userinfo_v2.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";

} // namespace

// A hundred connections that send nothing and a hundred that send a header line every second, never finishing.
TEST_F(ServerConnectionTest, AFreshRequestIsAnsweredWhileHundredsIdleOrTrickle)
{
    start({});
    const unruly::IdleAndTricklingCrowd crowd(port_, 100, kHead);
    ASSERT_TRUE(crowd.connected());
    // Spread over longer than a connection may stay idle, so that the crowd is met both at its start and later.
    SteadyClock::duration slowest{};
    for (int i = 0; i < 6; ++i)
    {
        const auto took = timedLogin("guest-fresh-" + std::to_string(i));
        ASSERT_TRUE(took) << "request " << i;
        slowest = std::max(slowest, *took);
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_LT(slowest, 2s);
}

TEST_F(ServerConnectionTest, IdleTricklingAndSurplusConnectionsAreClosed)
{
    start({.idle = 200ms, .request = 600ms, .connections = 4});
    bool closed = false;

    // Connected and silent: closed once the wait for a request is over.
    RawConnection silent(port_);
    const auto begun = SteadyClock::now();
    EXPECT_EQ(silent.receive(3s, closed), "");
    EXPECT_TRUE(closed);
    EXPECT_LT(SteadyClock::now() - begun, 1500ms);

    // A line every 100 ms keeps no single read waiting, but the whole head is late: 408, then closed.
    RawConnection trickling(port_);
    trickling.send(kHead);
    const auto trickleBegun = SteadyClock::now();
    for (int i = 0; i < 10; ++i)
    {
        trickling.send("X-Line-" + std::to_string(i) + ": a\r\n");
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(trickling.receive(3s, closed).substr(0, 12), "HTTP/1.1 408");
    EXPECT_TRUE(closed);
    EXPECT_LT(SteadyClock::now() - trickleBegun, 2s);

    // Four connections hold every worker; a fifth is turned away at once, and served again once they are gone.
    {
        std::vector<std::unique_ptr<RawConnection>> holding;
        for (int i = 0; i < 4; ++i)
        {
            holding.push_back(std::make_unique<RawConnection>(port_));
            holding.back()->send(kHead);
        }
        std::this_thread::sleep_for(50ms);
        RawConnection surplus(port_);
        const std::string answer = surplus.receive(1s, closed);
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 503") << answer;
        EXPECT_TRUE(closed);
    }
    // The workers come free as the server sees the four go; until then a login is turned away.
    bool served = false;
    for (const auto deadline = SteadyClock::now() + 3s; !served && SteadyClock::now() < deadline;)
        served = timedLogin("guest-after").has_value();
    EXPECT_TRUE(served);
}

// A body past the cap is refused after reading about the cap of it, whether its length is given or it comes in
// chunks; a compressed one, which could unpack to any size, is refused before any of it is read.
TEST_F(ServerConnectionTest, BodiesPastTheCapAreRefusedWithoutBeingRead)
{
    start({});
    constexpr std::size_t kOffered = std::size_t{64} * 1024 * 1024;
    const std::string megabyte(std::size_t{1024} * 1024, 'a');
    const std::string chunk = "100000\r\n" + megabyte + "\r\n"; // 0x100000 bytes

    struct Case
    {
        const char* what;
        std::string head;
        std::string piece;
        std::size_t times; // the piece is sent this often, or until the server closes the connection
        std::string status;
    };
    const std::string emptyGzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20);
    const Case cases[] = {
        {"with a length", std::string(kHead) + "Content-Length: " + std::to_string(kOffered) + "\r\n\r\n", megabyte, 64,
         "413"},
        {"in chunks", std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n", chunk, 64, "413"},
        {"compressed", std::string(kHead) + "Content-Encoding: gzip\r\nContent-Length: 20\r\n\r\n", emptyGzip, 1,
         "415"},
    };
    for (const Case& c : cases)
    {
        RawConnection client(port_);
        std::atomic<std::size_t> sent = 0;
        std::thread sender(
            [&]
            {
                if (!client.send(c.head))
                    return;
                for (std::size_t i = 0; i < c.times; ++i)
                {
                    if (!client.send(c.piece))
                        return;
                    sent += c.piece.size();
                }
            });
        bool closed = false;
        const std::string answer = client.receive(10s, closed);
        sender.join();
        EXPECT_TRUE(closed) << c.what;
        // The answer can be lost to the reset of a connection closed under a client still sending.
        if (!answer.empty())
        {
            EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.what << ": " << answer.substr(0, 200);
        }
        EXPECT_LT(sent.load(), kOffered / 4) << c.what;
    }

    // A body in chunks within the cap is read as any other.
    RawConnection chunked(port_);
    const std::string body = loginBody("guest-chunked");
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    chunked.send(std::string(kHead) +
                 "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n"
                 "Connection: close\r\n\r\n" +
                 size + "\r\n" + body + "\r\n0\r\n\r\n");
    bool closed = false;
    const std::string answer = chunked.receive(5s, closed);
    ASSERT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer.substr(0, 200);
    EXPECT_EQ(decodeReply(answer.substr(answer.find("\r\n\r\n") + 4))["result"].GetInt(), 100);
}
