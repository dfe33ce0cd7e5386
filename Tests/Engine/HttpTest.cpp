/*
 * Runs the HTTP client and its curl transport against real loopback sockets, including servers and
 * ports that stall, overrun the size cap, refuse or hang up. A test sends requests, blocks in
 * waitForReplies() and then calls deliver(), which runs the completions on the test's own thread
 * and fills a map of outcomes keyed by tag. The order matters: until deliver() has run, that map
 * stays empty. The last test skips these steps to check shutdown, first by destroying a client
 * with requests out, then by driving the transport directly.
 */
#include "Engine/Http.h"
#include "Tests/Harness/HangUpServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// Reply size limit in bytes given to the transport under test. The expected error texts below
// spell out 1024, so a change here must be made there too.
constexpr size_t kCap = 1024;
// Both the number of /gather requests a test sends and the number that must be inside the handler
// together before any is answered.
constexpr int kGathered = 4;

// A real HTTP listener on loopback, with a few pages that misbehave on purpose.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        server_.Post(
            "/echo", [](const httplib::Request& request, httplib::Response& response)
            { response.set_content(request.get_header_value("Content-Type") + "\n" + request.body, "text/plain"); });
        // Answers only once several requests are in at the same time.
        server_.Post("/gather",
                     [this](const httplib::Request&, httplib::Response& response)
                     {
                         std::unique_lock lock(mutex_);
                         ++gathered_;
                         changed_.notify_all();
                         // Waiting releases the mutex, so the other handlers can get in and count
                         // themselves. The fourth arrival finds the condition already true and
                         // wakes the rest. If requests went out one at a time, the first would sit
                         // here for 5 seconds and answer "alone".
                         const bool together = changed_.wait_for(lock, 5s, [&] { return gathered_ >= kGathered; });
                         response.set_content(together ? "together" : "alone", "text/plain");
                     });
        server_.Post("/stall",
                     [this](const httplib::Request&, httplib::Response& response)
                     {
                         std::unique_lock lock(mutex_);
                         // Holds the reply far longer than the time limits under test, yet lets go
                         // as soon as the destructor sets released_, so tearing down the server
                         // need not sit out the 10 seconds.
                         changed_.wait_for(lock, 10s, [&] { return released_; });
                         response.set_content("late", "text/plain");
                     });
        server_.Post("/big", [](const httplib::Request&, httplib::Response& response)
                     { response.set_content(std::string(kCap + 1, 'x'), "text/plain"); });
        // No length announced: the cap must catch it while the reply arrives.
        server_.Post("/stream",
                     [](const httplib::Request&, httplib::Response& response)
                     {
                         response.set_chunked_content_provider("text/plain",
                                                               [](size_t offset, httplib::DataSink& sink)
                                                               {
                                                                   // The offset counts the bytes already sent, so the
                                                                   // full reply is 16 chunks of 256, or 4096 bytes. A
                                                                   // cap of 1024 is passed by the fifth chunk, well
                                                                   // before the end.
                                                                   if (offset >= 4 * kCap)
                                                                   {
                                                                       sink.done();
                                                                       return true;
                                                                   }
                                                                   const std::string chunk(256, 'y');
                                                                   sink.write(chunk.data(), chunk.size());
                                                                   return true;
                                                               });
                     });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound already: connections wait in the backlog until the loop runs.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop that came before the loop runs would be lost, and the join would wait for ever.
        while (!server_.is_running())
            std::this_thread::yield();
    }

    ~LoopbackServer()
    {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex so that a handler which has just tested the flag cannot go to
            // sleep and miss the wake-up. This has to come before the join, which waits for
            // handlers still running.
            released_ = true;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int gathered_ = 0;
    bool released_ = false;
};

// A loopback port that refuses connections: bound, never listening.
class RefusingPort
{
public:
    // The port is left at zero, so the system picks a free one, and getsockname() reads back
    // which. Keeping the socket open until destruction stops another process from taking the port
    // and answering on it.
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(socket_); }
    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// What one tag received. Completions are counted, not just flagged, so a second call for the same
// request shows up.
struct Outcome
{
    int completions = 0;
    std::thread::id thread;
    ke::HttpResponse response;
};

class HttpTest : public ::testing::Test
{
protected:
    void send(const std::string& tag, const std::string& url, const std::string& body = "a=1", double timeout = 10)
    {
        // The request takes its fields as address, body, tag and time limit, while send() takes
        // the tag first.
        client.send({url, body, tag, timeout},
                    [this, tag](const ke::HttpResponse& response)
                    {
                        // The entry is created by the first completion, so the size of the map
                        // tells how many different tags have completed.
                        Outcome& outcome = outcomes[tag];
                        ++outcome.completions;
                        outcome.thread = std::this_thread::get_id();
                        outcome.response = response;
                    });
    }

    LoopbackServer server;
    // Declared after the server and so destroyed before it, while the server is still running.
    ke::HttpClient client{ke::makeCurlTransport(kCap)};
    std::map<std::string, Outcome> outcomes;
};

TEST_F(HttpTest, SeveralRequestsAtOnceEachCompleteOnceOnTheMainThread)
{
    for (int i = 0; i < kGathered; ++i)
        send("gather" + std::to_string(i), server.url("/gather"));
    send("echo", server.url("/echo"), "name=%ED%95%9C&level=3");
    EXPECT_EQ(client.outstanding(), kGathered + 1u);

    // Longer than the 5 seconds /gather waits, so requests that fail to overlap are reported as
    // "alone" and not as missing.
    client.waitForReplies(10);
    EXPECT_TRUE(outcomes.empty()) << "completions run only inside deliver()";
    client.deliver();
    // A second delivery must find nothing left, otherwise the completion counts below would reach
    // 2.
    client.deliver();

    ASSERT_EQ(outcomes.size(), kGathered + 1u);
    for (const auto& [tag, outcome] : outcomes)
    {
        SCOPED_TRACE(tag);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
        EXPECT_EQ(outcome.response.status, 200);
        EXPECT_EQ(outcome.response.tag, tag);
        if (tag != "echo")
        {
            EXPECT_EQ(outcome.response.body, "together");
        }
    }
    // The percent signs come back as they were sent: the body is not encoded a second time.
    EXPECT_EQ(outcomes["echo"].response.body, "application/x-www-form-urlencoded\nname=%ED%95%9C&level=3");
    EXPECT_EQ(client.outstanding(), 0u);
}

TEST_F(HttpTest, EveryFailureEndsInOneFailedCompletion)
{
    const RefusingPort refusing;
    struct Case
    {
        std::string tag;
        std::string url;
        double timeout;
        // Zero where no HTTP reply is expected, and -1 to leave the status unchecked.
        long status;
        std::string error;
    };
    const Case cases[] = {
        {"time-out", server.url("/stall"), 0.3, 0, "timed out"},
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/echo", 10, 0, ""},
        {"too large", server.url("/big"), 10, -1, "larger than 1024"},
        {"too large, no length", server.url("/stream"), 10, -1, "larger than 1024"},
        {"not found", server.url("/nowhere"), 10, 404, "404"},
        {"ftp", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/echo", 10, 0, ""},
        {"file", "file:///etc/hostname", 10, 0, ""},
        {"no scheme", "127.0.0.1:" + std::to_string(server.port()) + "/echo", 10, 0, ""},
    };
    const auto started = std::chrono::steady_clock::now();
    for (const Case& c : cases)
        send(c.tag, c.url, "a=1", c.timeout);
    client.waitForReplies(8);
    client.deliver();
    // The stalled request must end by its own 0.3 second limit, and no other case may run on to
    // its limit of 10.
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - started).count(), 5);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        // A tag that never completed gets a fresh entry here with a count of 0, which fails the
        // next check.
        const Outcome& outcome = outcomes[c.tag];
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_FALSE(outcome.response.succeeded);
        EXPECT_FALSE(outcome.response.error.empty());
        // An empty expected text is found in every string, so those cases only require that some
        // error is given.
        EXPECT_NE(outcome.response.error.find(c.error), std::string::npos) << outcome.response.error;
        if (c.status >= 0)
        {
            EXPECT_EQ(outcome.response.status, c.status);
        }
    }
    EXPECT_EQ(client.outstanding(), 0u);
}

// A kept-alive connection that dies once the server has read the request: the request may have been carried out,
// so it must not go out again, and the completion is a failure with no reply.
TEST_F(HttpTest, ARequestWhoseConnectionDiesUnansweredIsSentOnceAndFails)
{
    HangUpServer hangUp([](const HangUpServer::Request& request) -> std::optional<std::string>
                        { return request.body == "first" ? std::optional<std::string>("kept") : std::nullopt; });
    const std::string url = "http://" + hangUp.address() + "/item_upgrade.php";
    // The first exchange is finished before the second starts, leaving an idle connection for the
    // second request to reuse.
    for (const char* body : {"first", "second"})
    {
        send(body, url, body);
        client.waitForReplies(10);
        client.deliver();
    }

    EXPECT_TRUE(outcomes["first"].response.succeeded) << outcomes["first"].response.error;
    EXPECT_EQ(outcomes["first"].response.body, "kept");
    const Outcome& second = outcomes["second"];
    EXPECT_EQ(second.completions, 1);
    EXPECT_FALSE(second.response.succeeded);
    EXPECT_EQ(second.response.status, 0);
    EXPECT_FALSE(second.response.error.empty());
    const auto requests = hangUp.requests();
    // Counted from what the server received, since a silent resend would still give the client
    // just one completion.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.body == "second"; }), 1);
    EXPECT_EQ(client.outstanding(), 0u);
}

TEST_F(HttpTest, QuittingWithRequestsOutNeitherHangsNorCrashes)
{
    const auto started = std::chrono::steady_clock::now();
    {
        // The inner scope puts the client's destructor inside the timed stretch. The server would
        // hold these requests for 10 seconds and their own limit is 30, so finishing in under 2
        // means they were abandoned, and their completions must not run.
        ke::HttpClient quitting{ke::makeCurlTransport()};
        for (int i = 0; i < 3; ++i)
            quitting.send({server.url("/stall"), "", "stall", 30}, [](const ke::HttpResponse&) { FAIL(); });
    }
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - started).count(), 2);

    // The transport itself still ends each request once, failed, and refuses new ones after shutting down.
    auto transport = ke::makeCurlTransport();
    int ends = 0;
    bool anySucceeded = false;
    auto count = [&](const ke::HttpResponse& response)
    {
        ++ends;
        anySucceeded = anySucceeded || response.succeeded;
    };
    transport->start({server.url("/stall"), "", "stall", 30}, count);
    transport->shutdown();
    // Checked straight after shutdown() with no waiting, so the pending request must have been
    // ended before that call returned.
    EXPECT_EQ(ends, 1);
    transport->start({server.url("/echo"), "", "late", 30}, count);
    // The refused request must likewise report its failure before start() returns.
    EXPECT_EQ(ends, 2);
    transport->shutdown();
    transport.reset();
    // Neither a repeated shutdown nor destroying the transport may end a request twice.
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(anySucceeded);
}

} // namespace
