#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/RemoteConfigService.h"

namespace manna {

class HttpClient;

// Remote config over HTTPS: GET <base>/config.json answers one JSON object of key -> value.
// Anything else (no answer in time, a status other than 2xx, more than kMaxBytes, not a JSON
// object) fails the fetch.
class HttpRemoteConfig : public RemoteConfigService {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 15000;

    HttpRemoteConfig(HttpClient& http, std::string baseUrl);
    ~HttpRemoteConfig() override;
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

    void Fetch(Done done) override;

    // The fetch's time-outs (the constants above by default).
    long connectTimeoutMs = kConnectTimeoutMs;
    long totalTimeoutMs = kTotalTimeoutMs;

    // The values of a config.json body; nullopt with the reason when it is not one object.
    static std::optional<nlohmann::json> ParseValues(const std::string& body, std::string& error);

private:
    HttpClient& http_;
    std::string baseUrl_;
    std::shared_ptr<std::map<int, Done>> pending_ = std::make_shared<std::map<int, Done>>();
    int next_ = 1;
};

}  // namespace manna
