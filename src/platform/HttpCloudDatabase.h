#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/CloudDatabase.h"
#include "platform/HttpClient.h"

namespace manna {

// The cloud database over HTTPS + JSON:
//   GET <base>/<path>.json            the value at the path (null when none)
//   PUT <base>/<path>.json            sets it; the body is the value, the header
//                                     X-Write-Id names the write ("<client>-<n>")
// Writes go out one at a time in the order they were made and are kept in an outbox file
// of the data directory until the server answers 2xx, so a write made offline, or met by a
// server error or time-out, is sent again after 2, 4 ... 64 s and at the next start; a
// retried write keeps its id, so the server can tell a repeat. A 4xx other than 408 and 429
// is the server refusing that write for good: it is dropped with a log line. A read waits
// for the writes made before it; when one of them cannot be sent the read fails.
class HttpCloudDatabase : public CloudDatabase {
public:
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 15000;
    static constexpr size_t kMaxReadBytes = 1024 * 1024;
    static constexpr float kFirstRetrySeconds = 2.0f;
    static constexpr float kLastRetrySeconds = 64.0f;
    static constexpr const char* kWriteIdHeader = "X-Write-Id";

    // outbox empty: writes are kept in memory only.
    HttpCloudDatabase(HttpClient& http, std::string baseUrl, std::filesystem::path outbox);
    ~HttpCloudDatabase() override;
    HttpCloudDatabase(const HttpCloudDatabase&) = delete;
    HttpCloudDatabase& operator=(const HttpCloudDatabase&) = delete;

    void Read(const std::string& path, ReadDone done) override;
    void Write(const std::string& path, const nlohmann::ordered_json& value) override;

    // Game time passes; a retry that is due is sent.
    void Advance(float seconds);
    // Writes not yet acknowledged.
    size_t PendingWrites() const;
    // Seconds until the next retry; 0 when none waits.
    float RetryIn() const { return retryIn_; }

private:
    struct Op {
        bool isRead = false;
        std::string id;  // writes
        std::string path;
        std::string body;  // writes: the value as sent
        ReadDone done;     // reads
    };

    void Load();
    void Save() const;
    void Pump();
    void OnWritten(const HttpResponse& response);
    void OnRead(const HttpResponse& response);
    void FailReads(const std::string& why);
    std::string Url(const std::string& path) const;

    HttpClient& http_;
    std::string baseUrl_;
    std::filesystem::path outbox_;
    std::string client_;
    uint64_t nextWrite_ = 1;
    std::deque<Op> ops_;
    bool inFlight_ = false;
    float retryIn_ = 0;
    float backoff_ = kFirstRetrySeconds;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace manna
