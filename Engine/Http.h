#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ke
{

struct HttpRequest
{
    std::string url;  // http:// or https:// only
    std::string body; // form-encoded; sent as POST
    std::string tag;
    double timeoutSeconds = 15;
};

struct HttpResponse
{
    std::string tag;
    bool succeeded = false; // a reply with status 200 arrived
    long status = 0;        // 0 when there was no reply at all
    std::string body;
    std::string error; // why it failed, for the log
};

// Sends requests off the main thread. Implementations send a request at most once, never again by themselves (the
// server may have acted on it), and call `done` exactly once per request, on any thread.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual void start(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
    // Ends what is still out, each with a failed response, and returns once no thread touches `done` any more.
    virtual void shutdown() = 0;
};

// The game's HTTP client. Several requests may be out at once; each ends in exactly one completion, delivered on
// the main thread by deliver(), after the time-out at the latest.
class HttpClient
{
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(std::unique_ptr<HttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, Completion completion);
    // Runs the completions of the replies that have arrived. Main thread only.
    void deliver();
    size_t outstanding() const;
    // Blocks until every request that is out has a reply waiting (or the time-out passed); for the stepped
    // harness, which must not race the server.
    void waitForReplies(double maxSeconds);

private:
    struct Shared;
    std::unique_ptr<HttpTransport> transport_;
    std::shared_ptr<Shared> shared_;
};

// A transport over libcurl, on worker threads, with a cap on the reply's size and a new connection for each request.
std::unique_ptr<HttpTransport> makeCurlTransport(size_t maxReplyBytes = size_t{8} * 1024 * 1024);

} // namespace ke
