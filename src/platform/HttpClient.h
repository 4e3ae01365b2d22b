#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace manna {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;
    size_t maxBytes = 32 * 1024 * 1024;
    // The transfer is abandoned when slower than this many bytes/s for lowSpeedSeconds.
    long lowSpeedBytesPerSec = 100;
    long lowSpeedSeconds = 20;
};

struct HttpResponse {
    // The transfer completed with a 2xx status.
    bool ok = false;
    // The HTTP status, 0 when none was received.
    long status = 0;
    std::string body;
    // Why ok is false; empty when ok.
    std::string error;
};

// Asynchronous HTTP. `done` always runs on the main thread (from MainThreadQueue::Drain),
// never inside Send, and is never called after the client is destroyed.
class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, Done done) = 0;
};

}  // namespace manna
