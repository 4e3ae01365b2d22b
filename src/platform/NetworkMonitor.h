#pragma once

#include <memory>
#include <optional>
#include <string>

namespace manna {

class HttpClient;

// Whether the network is reachable: the content server answers (any HTTP status) a small
// probe request, repeated while the game runs. Until a probe has failed the network counts
// as reachable; without a configured server it always does. Scenarios force the answer.
class NetworkMonitor {
public:
    static constexpr float kProbeIntervalSeconds = 30.0f;

    NetworkMonitor(HttpClient& http, std::string probeUrl);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    bool Available() const;
    // A forced answer replaces the probes; nullopt goes back to probing.
    void SetForced(std::optional<bool> available);
    // Starts a probe now (one at a time).
    void Probe();
    // Steps the probe interval.
    void Advance(float unscaledDt);

private:
    HttpClient& http_;
    std::string probeUrl_;
    std::optional<bool> forced_;
    bool reachable_ = true;
    bool probing_ = false;
    float sinceProbe_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace manna
