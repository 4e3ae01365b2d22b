#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/MainThreadQueue.h"

namespace manna {

// HttpClient on libcurl. One worker thread runs up to kMaxParallel transfers at a time from a
// queue; completions are posted to the MainThreadQueue. Only http and https are allowed (also
// for redirects, at most 5), TLS peers and host names are verified, every request has connect,
// total and low-speed time-outs and a response size cap. The destructor abandons queued
// requests, aborts running ones, and joins the worker: no completion runs afterwards.
class CurlHttpClient : public HttpClient {
public:
    static constexpr int kMaxParallel = 4;

    explicit CurlHttpClient(MainThreadQueue& queue);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Done done) override;

    // The URL cut down to scheme://host[:port]/path, safe to log (no credentials, query or
    // fragment). "<invalid url>" when it cannot be parsed.
    static std::string LogSafeUrl(std::string_view url);
    // True for a well-formed http:// or https:// URL.
    static bool IsAllowedUrl(std::string_view url);

private:
    struct Pending {
        HttpRequest request;
        Done done;
    };
    struct Transfer;

    void Run();
    void Start(void* multi, Pending pending, std::deque<std::unique_ptr<Transfer>>& running);
    void Finish(Transfer& transfer, int result);
    void Complete(Done done, HttpResponse response);

    MainThreadQueue& queue_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::mutex mutex_;
    std::deque<Pending> pending_;
    std::atomic<bool> stopping_{false};
    void* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace manna
