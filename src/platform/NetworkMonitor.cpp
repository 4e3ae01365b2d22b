/*
 * Tracks reachability by sending HEAD requests at intervals and keeping the last result. Advance
 * counts time and calls Probe, whose callback updates reachable_; a forced answer overrides that
 * result and stops new probes.
 */
#include "platform/NetworkMonitor.h"

#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace manna {

NetworkMonitor::NetworkMonitor(HttpClient& http, std::string probeUrl)
    : http_(http), probeUrl_(std::move(probeUrl)) {}

NetworkMonitor::~NetworkMonitor() {
    *alive_ = false;
}

bool NetworkMonitor::Available() const {
    if (forced_) {
        return *forced_;
    }
    return reachable_;
}

void NetworkMonitor::SetForced(std::optional<bool> available) {
    forced_ = available;
}

void NetworkMonitor::Probe() {
    // probing_ stays set until the answer arrives, so overlapping calls send nothing.
    if (probing_ || probeUrl_.empty() || forced_) {
        return;
    }
    probing_ = true;
    sinceProbe_ = 0;
    HttpRequest request;
    request.method = "HEAD";
    request.url = probeUrl_;
    request.connectTimeoutMs = 5000;
    request.totalTimeoutMs = 10000;
    request.maxBytes = 64 * 1024;
    std::weak_ptr<bool> alive = alive_;
    http_.Send(std::move(request), [this, alive](HttpResponse response) {
        auto token = alive.lock();
        // Checked before any member is touched: the response may arrive after the monitor is
        // destroyed, when `this` dangles.
        if (!token || !*token) {
            return;
        }
        probing_ = false;
        // Status 0 counts as no answer; a 404 or 500 still proves the server was reached.
        bool reachable = response.status != 0;
        if (reachable != reachable_) {
            Log::Info("NetworkMonitor:Probe",
                      reachable ? "content server reachable"
                                : "content server not reachable: " + response.error);
        }
        reachable_ = reachable;
    });
}

void NetworkMonitor::Advance(float unscaledDt) {
    if (forced_ || probeUrl_.empty()) {
        return;
    }
    sinceProbe_ += unscaledDt;
    if (sinceProbe_ >= kProbeIntervalSeconds) {
        Probe();
    }
}

}  // namespace manna
