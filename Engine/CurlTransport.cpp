/*
 * Sends HTTP POST requests through libcurl and hands each outcome to a callback. start() queues a
 * transfer under the mutex and wakes the worker thread, which moves it to a list of its own, gives
 * it to the multi handle and drives it until curl reports it done. Callbacks therefore run on the
 * worker thread, except that a request made after shutdown fails at once on the caller's thread.
 * The mutex guards the queue and the stop flag; the running list is local to the worker and needs
 * no lock. Shutdown fails whatever is unfinished and waits for the worker to end.
 */
#include "Engine/Http.h"
#include "Engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ke
{
namespace
{

constexpr double kDefaultTimeoutSeconds = 15;

// Global setup must come before the other curl calls and run once per process, however many
// transports are made.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request in flight: its easy handle and what it collects.
struct Transfer
{
    HttpRequest request;
    std::function<void(HttpResponse)> done;
    // Both stay null until begin() fills them, and the destructor frees them even when setup
    // stopped halfway.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    // Copied from the transport, because collect() is handed only this struct.
    size_t maxBytes = 0;
    bool tooLarge = false;
    // curl keeps pointers to this buffer and to the struct, so a transfer must stay at one
    // address. Moving its unique_ptr between lists does not disturb that.
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The handle goes first, since it refers to the header list, which curl does not copy.
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
    }
};

// curl calls this for each piece of the reply. With a limit of 1000 bytes and 900 held, a piece of
// 200 would make 1100, so it is refused and the flag records why.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes)
    {
        // Returning short aborts the transfer.
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// curl would guess a scheme for "host/path"; the game speaks http and https and nothing else.
bool hasWebScheme(std::string_view url)
{
    auto startsWith = [&](std::string_view scheme)
    {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

HttpResponse failed(std::string error)
{
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

// Every transfer runs in one curl multi loop on one worker thread, so that the main thread never waits on the
// network and several requests can be out at once.
class CurlTransport final : public HttpTransport
{
public:
    explicit CurlTransport(size_t maxReplyBytes) : maxReplyBytes_(maxReplyBytes)
    {
        initCurlOnce();
        multi_ = curl_multi_init();
        // Started in the body rather than the initialiser list, so that the multi handle and the
        // members declared after worker_ exist before run() uses them.
        worker_ = std::thread([this] { run(); });
    }

    ~CurlTransport() override
    {
        // The worker must have ended before the multi handle it polls is freed. A repeated
        // shutdown returns early.
        shutdown();
        curl_multi_cleanup(multi_);
    }

    void start(HttpRequest request, std::function<void(HttpResponse)> done) override
    {
        {
            const std::lock_guard lock(mutex_);
            // Tested under the lock that also guards setting it, so a request accepted here is in
            // the queue when the worker makes its last swap.
            if (!stopping_)
            {
                incoming_.push_back(std::make_unique<Transfer>());
                incoming_.back()->request = std::move(request);
                incoming_.back()->done = std::move(done);
                // Ends the worker's poll early; otherwise the request could wait up to a second.
                curl_multi_wakeup(multi_);
                return;
            }
        }
        // Called outside the lock, so the callback may use the transport without deadlocking.
        done(failed("the HTTP transport has shut down"));
    }

    void shutdown() override
    {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            stopping_ = true;
            curl_multi_wakeup(multi_);
        }
        // Joined after the lock is released, because the worker needs the mutex to see the flag.
        if (worker_.joinable())
            worker_.join();
    }

private:
    void run()
    {
        std::vector<std::unique_ptr<Transfer>> running;
        for (;;)
        {
            std::deque<std::unique_ptr<Transfer>> fresh;
            bool stop = false;
            {
                const std::lock_guard lock(mutex_);
                // Queue and flag are taken in one locked step; curl and the callbacks then run
                // unlocked.
                fresh.swap(incoming_);
                stop = stopping_;
            }
            if (stop)
            {
                // Requests still queued or in flight get their callback too, so no caller is left
                // waiting for an answer.
                for (auto& transfer : fresh)
                    transfer->done(failed("the game is quitting"));
                for (auto& transfer : running)
                {
                    // A handle has to leave the multi handle before the transfer's destructor
                    // cleans it up.
                    curl_multi_remove_handle(multi_, transfer->easy);
                    transfer->done(failed("the game is quitting"));
                }
                return;
            }
            for (auto& transfer : fresh)
            {
                if (!hasWebScheme(transfer->request.url))
                {
                    logInfo("HTTP refused {}: not http or https", transfer->request.url);
                    transfer->done(failed("only http and https are allowed"));
                }
                else if (begin(*transfer))
                    running.push_back(std::move(transfer));
                else
                    transfer->done(failed("cannot set up the request"));
            }

            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left))
            {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto found = std::find_if(running.begin(), running.end(),
                                          [&](const auto& t) { return t->easy == message->easy_handle; });
                if (found == running.end())
                    continue;
                // Taking ownership here keeps the transfer alive through finish() and frees it at
                // the end of this pass.
                std::unique_ptr<Transfer> transfer = std::move(*found);
                running.erase(found);
                // Read before the handle is removed, as removal makes the message invalid.
                const CURLcode result = message->data.result;
                curl_multi_remove_handle(multi_, transfer->easy);
                finish(*transfer, result);
            }
            // Sleeps until there is network activity, a wakeup or at most a second. A wakeup sent
            // just before this call still counts, so none is lost.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // On false the caller reports the failure, and the transfer's destructor frees whatever was
    // already made.
    bool begin(Transfer& transfer)
    {
        transfer.easy = curl_easy_init();
        if (!transfer.easy)
            return false;
        transfer.maxBytes = maxReplyBytes_;
        const HttpRequest& request = transfer.request;
        const double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
        // 15 seconds becomes 15000 ms. A tiny value such as 0.0004 would truncate to 0, which curl
        // takes as no timeout, so it is raised to 1.
        const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000));
        transfer.headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // Without this curl waits for a "100 Continue" before sending a larger body.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");

        CURL* easy = transfer.easy;
        // After one option fails the rest are skipped. The body's size is set before the body,
        // because curl copies that many bytes and would otherwise stop at a zero byte.
        bool ok = true;
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        set(CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        set(CURLOPT_HTTPHEADER, transfer.headers);
        set(CURLOPT_TIMEOUT_MS, timeoutMs);
        set(CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_TCP_NODELAY, 1L);
        // A request goes out once. curl sends a request again by itself when a kept-open connection dies before
        // the first byte of the reply, though the server may have read it and acted (an upgrade paid twice). On a
        // connection of its own, closed after the reply, that death is an ordinary failure of this request.
        set(CURLOPT_FRESH_CONNECT, 1L);
        set(CURLOPT_FORBID_REUSE, 1L);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));
        set(CURLOPT_WRITEFUNCTION, &collect);
        set(CURLOPT_WRITEDATA, &transfer);
        set(CURLOPT_ERRORBUFFER, transfer.error);
        return ok && curl_multi_add_handle(multi_, easy) == CURLM_OK;
    }

    void finish(Transfer& transfer, CURLcode result)
    {
        HttpResponse response;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        // Tested first, since curl reports a transfer that collect() cut short only as a general
        // write error.
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        {
            response.error = fmt::format("the reply is larger than {} bytes", maxReplyBytes_);
        }
        else if (result != CURLE_OK)
        {
            response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
        }
        else
        {
            response.body = std::move(transfer.body);
            // Redirects are not followed, so a 302 ends here as a failure, with its body still
            // passed on.
            response.succeeded = response.status == 200;
            if (!response.succeeded)
                response.error = fmt::format("HTTP status {}", response.status);
        }
        if (!response.succeeded)
            logInfo("HTTP {} failed: {}", transfer.request.url, response.error);
        transfer.done(std::move(response));
    }

    const size_t maxReplyBytes_;
    CURLM* multi_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;
};

} // namespace

std::unique_ptr<HttpTransport> makeCurlTransport(size_t maxReplyBytes)
{
    return std::make_unique<CurlTransport>(maxReplyBytes);
}

} // namespace ke
