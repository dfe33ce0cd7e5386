/*
 * Puts an unreliable transport in front of an echoing one and checks that each request ends
 * exactly once, whether its reply arrives, is lost or is cut off by shutdown. The echo answers
 * from its own threads, while the test moves a pretend clock by calling settle. The handlers write
 * to plain locals without a lock, so the tests count on being called back on their own thread.
 */
#include "Tools/Monkey/UnreliableTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Answers every request at once with its own body, from another thread, as a real transport would.
class EchoTransport final : public ke::HttpTransport
{
public:
    void start(ke::HttpRequest request, std::function<void(ke::HttpResponse)> done) override
    {
        ++started;
        threads_.emplace_back(
            [request = std::move(request), done = std::move(done)]
            {
                ke::HttpResponse response;
                response.succeeded = true;
                response.status = 200;
                response.body = request.body;
                done(std::move(response));
            });
    }
    void shutdown() override
    {
        // Joining waits for replies still being handed over. A std::thread destroyed while
        // joinable ends the program, so this has to run before the object goes. Clearing the list
        // makes a second call do nothing.
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }
    int started = 0;

private:
    std::vector<std::thread> threads_;
};

struct Ending
{
    int times = 0;
    double at = 0;
    ke::HttpResponse response;
};

ke::HttpRequest request(int i)
{
    ke::HttpRequest r;
    r.url = "http://127.0.0.1/";
    r.body = std::to_string(i);
    r.timeoutSeconds = 5;
    return r;
}

TEST(UnreliableTransportTest, EveryRequestEndsOnceWithinItsTimeOutAndRepliesOvertakeEachOther)
{
    auto echo = std::make_unique<EchoTransport>();
    // Taken before ownership moves into the network, and valid for as long as the network keeps
    // the transport.
    EchoTransport& inner = *echo;
    monkey::UnreliableTransport network(std::move(echo), 3, {0.2, 0.2, 3, 0.1});
    std::map<int, Ending> endings;
    std::vector<int> order;
    double now = 0;
    constexpr int kRequests = 200;
    for (int i = 0; i < kRequests; ++i)
        network.start(request(i),
                      [&, i](ke::HttpResponse response)
                      {
                          Ending& ending = endings[i];
                          ++ending.times;
                          ending.at = now;
                          ending.response = std::move(response);
                          order.push_back(i);
                      });
    // Runs past the 5 second time-out, so lost requests can end too. The handlers capture now by
    // reference and so record the time of the step that ended them.
    for (; now <= 6; now += 0.1)
        network.settle(now);

    ASSERT_EQ(endings.size(), static_cast<size_t>(kRequests));
    int lost = 0;
    for (const auto& [i, ending] : endings)
    {
        EXPECT_EQ(ending.times, 1) << i;
        if (ending.response.succeeded)
            EXPECT_EQ(ending.response.body, std::to_string(i));
        else
        {
            // A lost reply ends as the time-out, not sooner.
            EXPECT_GE(ending.at, 5 - 1e-9) << i;
            ++lost;
        }
        EXPECT_LE(ending.at, 5.2) << i;
    }
    // Guards against an empty pass: some replies must be lost and some must arrive, or the
    // branches above would prove nothing.
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, kRequests);
    EXPECT_LT(inner.started, kRequests); // some never reached the server
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
    const auto counts = network.counts();
    EXPECT_EQ(counts.sent, static_cast<std::uint64_t>(kRequests));
    // Failed endings count as delivered too, since the total is reached although some replies were
    // lost.
    EXPECT_EQ(counts.delivered, static_cast<std::uint64_t>(kRequests));
}

TEST(UnreliableTransportTest, ShutdownEndsWhatIsHeldAsFailedOnce)
{
    monkey::UnreliableTransport network(std::make_unique<EchoTransport>(), 1, {0, 0, 10, 0});
    int ended = 0;
    for (int i = 0; i < 5; ++i)
        network.start(request(i),
                      [&](const ke::HttpResponse& response)
                      {
                          ++ended;
                          EXPECT_FALSE(response.succeeded);
                      });
    network.settle(0);
    network.shutdown();
    // A second shutdown must not end the same requests again: the count stays at 5 and does not
    // become 10.
    network.shutdown();
    EXPECT_EQ(ended, 5);
}

} // namespace
