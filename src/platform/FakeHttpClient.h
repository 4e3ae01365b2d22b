#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/MainThreadQueue.h"

namespace manna {

// HttpClient for tests: answers every request with a handler's response, posted to the queue
// like the real client (so `done` runs at the next Drain). Without a handler every request
// fails with status 0. Records the requests it was sent.
class FakeHttpClient : public HttpClient {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit FakeHttpClient(MainThreadQueue& queue) : queue_(queue) {}
    ~FakeHttpClient() override { *alive_ = false; }
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void Send(HttpRequest request, Done done) override;
    const std::vector<HttpRequest>& Requests() const { return requests_; }

private:
    MainThreadQueue& queue_;
    Handler handler_;
    std::vector<HttpRequest> requests_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace manna
