/*
 * Fetches the config object and answers each caller once, with values, an error or a cancellation.
 * Fetch files the callback under a number in a shared map, and whoever takes it out, the reply or
 * the destructor, is the one that answers. The reply handler holds only a weak reference to that
 * map, so it does nothing once the object is gone.
 */
#include "platform/HttpRemoteConfig.h"

#include "platform/HttpClient.h"
#include "platform/JsonFile.h"

namespace manna {

HttpRemoteConfig::HttpRemoteConfig(HttpClient& http, std::string baseUrl)
    : http_(http), baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
}

HttpRemoteConfig::~HttpRemoteConfig() {
    // Emptying the shared map before the callbacks run means that no request can be answered a
    // second time.
    auto pending = std::move(*pending_);
    pending_->clear();
    for (auto& [request, done] : pending) {
        if (done) {
            done(Fetched{Ending::Cancelled, nlohmann::json::object(), ""});
        }
    }
}

std::optional<nlohmann::json> HttpRemoteConfig::ParseValues(const std::string& body,
                                                            std::string& error) {
    std::optional<nlohmann::json> doc = JsonFile::Parse(body, error);
    if (!doc) {
        return std::nullopt;
    }
    // Valid JSON such as a list or a bare number is refused too, since values are looked up by
    // key.
    if (!doc->is_object()) {
        error = "config.json is not a JSON object";
        return std::nullopt;
    }
    return doc;
}

void HttpRemoteConfig::Fetch(Done done) {
    // Each fetch has its own number, so several may be under way and end in any order.
    int request = next_++;
    (*pending_)[request] = std::move(done);
    HttpRequest get;
    get.url = baseUrl_ + "/config.json";
    get.headers.emplace_back("Accept", "application/json");
    get.connectTimeoutMs = connectTimeoutMs;
    get.totalTimeoutMs = totalTimeoutMs;
    get.maxBytes = kMaxBytes;
    std::weak_ptr<std::map<int, Done>> weak = pending_;
    http_.Send(std::move(get), [weak, request](HttpResponse response) {
        auto pending = weak.lock();
        if (!pending || !pending->count(request)) {
            return;
        }
        // Taken out of the map before it is called, so a callback that destroys this object is not
        // also cancelled by the destructor.
        Done ended = std::move((*pending)[request]);
        pending->erase(request);
        Fetched fetched;
        if (!response.ok) {
            fetched.error = response.error.empty() ? "status " + std::to_string(response.status)
                                                   : response.error;
        } else if (std::optional<nlohmann::json> values =
                       ParseValues(response.body, fetched.error)) {
            // Reached only with a 2xx status and a parsed object; on the other paths fetched.error
            // holds the reason.
            fetched.ending = Ending::Done;
            fetched.values = std::move(*values);
        }
        if (ended) {
            ended(std::move(fetched));
        }
    });
}

}  // namespace manna
