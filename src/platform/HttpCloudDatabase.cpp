/*
 * Keeps reads and writes in one queue and has at most one request out, always for the front entry.
 * Read and Write append to the queue and call Pump, which sends the front; the reply goes to
 * OnRead or OnWritten, and then Pump runs again. A write leaves the queue only once it is accepted
 * or refused for good; until then it stays in front while Advance counts down to the next try.
 * Save mirrors the queued writes to the outbox file, and Load refills the queue from it at start.
 */
#include "platform/HttpCloudDatabase.h"

#include <algorithm>
#include <random>

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/SecretMask.h"

namespace manna {

namespace {

// 408 (request time-out) and 429 (too many requests) are passing conditions, so those writes stay
// queued. Status 0, a redirect or a 5xx is not a refusal either: 404 gives true, 503 and 0 give
// false.
bool IsPermanentRefusal(long status) {
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Sixteen random hex digits, 64 bits, make it very unlikely that two installs share the prefix of
// their write ids.
std::string NewClientId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i) {
        id += kHex[pick(device)];
    }
    return id;
}

}  // namespace

HttpCloudDatabase::HttpCloudDatabase(HttpClient& http, std::string baseUrl,
                                     std::filesystem::path outbox)
    : http_(http), baseUrl_(std::move(baseUrl)), outbox_(std::move(outbox)) {
    // Url adds its own slash, so every trailing one is cut: a base ending in "//" loses both.
    while (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
    // Load comes first because a stored client id must win over a new one; Pump comes last, so
    // writes left from an earlier run go out at once. A new id reaches the file with the next
    // Save.
    Load();
    if (client_.empty()) {
        client_ = NewClientId();
    }
    Pump();
}

HttpCloudDatabase::~HttpCloudDatabase() {
    *alive_ = false;
    // The callbacks are moved out and the queue emptied before any of them runs, so none sees a
    // half-cleared queue. Writes have no callback and are not reported; those saved in the outbox
    // are loaded at the next start.
    std::vector<ReadDone> cancelled;
    for (Op& op : ops_) {
        if (op.isRead && op.done) {
            cancelled.push_back(std::move(op.done));
        }
    }
    ops_.clear();
    for (ReadDone& done : cancelled) {
        done(Ending::Cancelled, nullptr);
    }
}

void HttpCloudDatabase::Load() {
    if (outbox_.empty() || !FileSystem::Exists(outbox_)) {
        return;
    }
    std::string error;
    std::optional<std::string> text = BoundedRead::File(outbox_, BoundedRead::Kind::Journal, error);
    std::optional<nlohmann::json> doc = text ? JsonFile::Parse(*text, error) : std::nullopt;
    if (!doc || !doc->is_object()) {
        // Kept aside rather than overwritten: the writes in it are not lost for good.
        std::filesystem::path aside = outbox_;
        aside += ".damaged";
        FileSystem::Rename(outbox_, aside);
        Log::Error("HttpCloudDatabase:Load", outbox_.filename().string() + ": " +
                                                 (error.empty() ? "not a JSON object" : error) +
                                                 "; moved aside");
        return;
    }
    client_ = doc->value("client", "");
    auto next = doc->find("next");
    // A missing, negative or fractional counter leaves nextWrite_ at its initial 1.
    if (next != doc->end() && next->is_number_unsigned()) {
        nextWrite_ = next->get<uint64_t>();
    }
    auto writes = doc->find("writes");
    if (writes == doc->end() || !writes->is_array()) {
        return;
    }
    for (const nlohmann::json& entry : *writes) {
        if (!entry.is_object()) {
            continue;
        }
        std::string path = entry.value("path", "");
        std::string id = entry.value("id", "");
        std::string body = entry.value("body", "");
        // An entry that lacks its id, body or a valid path is skipped alone; the others keep their
        // order and their old ids.
        if (id.empty() || body.empty() || !IsValidPath(path)) {
            continue;
        }
        ops_.push_back(Op{false, id, path, body, nullptr});
    }
}

// Rewrites the whole outbox from the queue. Reads are left out, since their callbacks cannot
// outlive the process.
void HttpCloudDatabase::Save() const {
    if (outbox_.empty()) {
        return;
    }
    nlohmann::json writes = nlohmann::json::array();
    for (const Op& op : ops_) {
        if (!op.isRead) {
            writes.push_back({{"id", op.id}, {"path", op.path}, {"body", op.body}});
        }
    }
    nlohmann::json doc{{"client", client_}, {"next", nextWrite_}, {"writes", std::move(writes)}};
    if (!FileSystem::WriteFileAtomic(outbox_, doc.dump(), 0600)) {
        Log::Warn("HttpCloudDatabase:Save", "the cloud writes are kept in memory only");
    }
}

std::string HttpCloudDatabase::Url(const std::string& path) const {
    return baseUrl_ + "/" + path + ".json";
}

size_t HttpCloudDatabase::PendingWrites() const {
    return static_cast<size_t>(
        std::count_if(ops_.begin(), ops_.end(), [](const Op& op) { return !op.isRead; }));
}

void HttpCloudDatabase::Read(const std::string& path, ReadDone done) {
    if (!IsValidPath(path)) {
        Log::Warn("HttpCloudDatabase:Read", "refused the path " + SecretMask::Path(path));
        // The empty path marks a refused read. Queuing it, rather than answering here, keeps its
        // answer behind those of the operations before it.
        ops_.push_back(Op{true, "", "", "", std::move(done)});
    } else {
        ops_.push_back(Op{true, "", path, "", std::move(done)});
    }
    Pump();
}

void HttpCloudDatabase::Write(const std::string& path, const nlohmann::ordered_json& value) {
    if (!IsValidPath(path)) {
        Log::Warn("HttpCloudDatabase:Write", "refused the path " + SecretMask::Path(path));
        return;
    }
    // The counter moves on before Save stores it, so the file holds a number not yet used: after
    // write "<client>-7" it says 8, and a restart does not give 7 to another value.
    ops_.push_back(
        Op{false, client_ + "-" + std::to_string(nextWrite_++), path, value.dump(), nullptr});
    // Saved before sending, so a process that dies during the request still finds the write in the
    // outbox.
    Save();
    Pump();
}

void HttpCloudDatabase::Advance(float seconds) {
    if (retryIn_ <= 0) {
        return;
    }
    retryIn_ -= seconds;
    if (retryIn_ <= 0) {
        // Set to exactly 0 because the last step usually overshoots, and RetryIn would otherwise
        // report a negative wait.
        retryIn_ = 0;
        Pump();
    }
}

// Does nothing while a request is out or a retry is waiting, so it may be called after any change.
// Only refused reads make the loop go round again; a real request sets inFlight_ and ends it.
void HttpCloudDatabase::Pump() {
    while (!inFlight_ && retryIn_ <= 0 && !ops_.empty()) {
        Op& op = ops_.front();
        if (op.isRead && op.path.empty()) {
            // A refused path: answered without asking the server.
            ReadDone done = std::move(op.done);
            ops_.pop_front();
            if (done) {
                done(Ending::Failed, nullptr);
            }
            continue;
        }
        HttpRequest request;
        request.method = op.isRead ? "GET" : "PUT";
        request.url = Url(op.path);
        request.headers.emplace_back("Accept", "application/json");
        if (!op.isRead) {
            request.headers.emplace_back("Content-Type", "application/json");
            request.headers.emplace_back(kWriteIdHeader, op.id);
            request.body = op.body;
        }
        request.connectTimeoutMs = kConnectTimeoutMs;
        request.totalTimeoutMs = kTotalTimeoutMs;
        request.maxBytes = kMaxReadBytes;
        // The entry stays at the front until its reply: new entries go to the back, and the reply
        // handlers rely on front() being the one that was sent.
        inFlight_ = true;
        bool isRead = op.isRead;
        http_.Send(std::move(request), [this, alive = alive_, isRead](HttpResponse response) {
            // The shared flag outlives the object, so a late reply is recognised here before any
            // member is touched.
            if (!*alive) {
                return;
            }
            // Cleared before the handlers, since a read callback may queue more work and start the
            // next request itself.
            inFlight_ = false;
            if (isRead) {
                OnRead(response);
            } else {
                OnWritten(response);
            }
            Pump();
        });
    }
}

void HttpCloudDatabase::OnWritten(const HttpResponse& response) {
    Op& op = ops_.front();
    if (response.ok || IsPermanentRefusal(response.status)) {
        if (!response.ok) {
            Log::Error("HttpCloudDatabase:Write",
                       SecretMask::Path(op.path) + ": refused with status " +
                           std::to_string(response.status) + "; dropped");
        }
        ops_.pop_front();
        backoff_ = kFirstRetrySeconds;
        Save();
        return;
    }
    // Everything else is temporary: the write keeps its place, so later writes cannot overtake it.
    std::string why =
        response.error.empty() ? "status " + std::to_string(response.status) : response.error;
    Log::Warn("HttpCloudDatabase:Write",
              SecretMask::Path(op.path) + ": " + why + "; " + std::to_string(PendingWrites()) +
                  " kept, retried in " + std::to_string(static_cast<int>(backoff_)) + " s");
    retryIn_ = backoff_;
    // The waits run 2, 4, 8, 16, 32, 64 and then stay at 64 until a write is accepted or refused
    // for good, which resets them to 2.
    backoff_ = std::min(backoff_ * 2, kLastRetrySeconds);
    FailReads(why);
}

// A failed read is not retried and leaves the write backoff alone. The entry is removed before its
// callback runs, so the callback may queue new operations.
void HttpCloudDatabase::OnRead(const HttpResponse& response) {
    Op op = std::move(ops_.front());
    ops_.pop_front();
    Ending ending = Ending::Failed;
    nlohmann::json value;
    if (response.ok) {
        std::string error;
        // An empty 2xx body counts as "no value" and ends as Done with null instead of as a syntax
        // error.
        std::string body = response.body.empty() ? "null" : response.body;
        if (std::optional<nlohmann::json> parsed = JsonFile::Parse(body, error)) {
            ending = Ending::Done;
            value = std::move(*parsed);
        } else {
            Log::Warn("HttpCloudDatabase:Read", SecretMask::Path(op.path) + ": " + error);
        }
    } else {
        Log::Warn("HttpCloudDatabase:Read",
                  SecretMask::Path(op.path) + ": " +
                      (response.error.empty() ? "status " + std::to_string(response.status)
                                              : response.error));
    }
    if (op.done) {
        op.done(ending, std::move(value));
    }
}

// Fails every queued read but keeps the writes in order: from write A, read B, write C, read D,
// when A fails, B and D are answered and A and C remain.
void HttpCloudDatabase::FailReads(const std::string& why) {
    std::vector<ReadDone> failed;
    for (auto it = ops_.begin(); it != ops_.end();) {
        if (it->isRead) {
            failed.push_back(std::move(it->done));
            it = ops_.erase(it);
        } else {
            ++it;
        }
    }
    if (!failed.empty()) {
        Log::Warn("HttpCloudDatabase:Read", "earlier writes are not sent (" + why + ")");
    }
    // Called only after the scan, because a callback that queues a new read would invalidate the
    // iterator. Such a read waits for the retry.
    for (ReadDone& done : failed) {
        if (done) {
            done(Ending::Failed, nullptr);
        }
    }
}

}  // namespace manna
