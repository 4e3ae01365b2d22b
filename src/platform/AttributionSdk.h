#pragma once

#include <string>

namespace manna {

// The attribution service: events identified by the token the service issued for them.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // Starts the SDK with the app token: sandbox environment with verbose logs for debug
    // builds, production with logging suppressed otherwise.
    virtual void Start(const std::string& appToken, bool sandbox) = 0;
    virtual void TrackEvent(const std::string& token) = 0;
    // One ad-revenue record: source SDK, revenue in the currency, network, unit and placement.
    virtual void TrackAdRevenue(const std::string& source, double revenue,
                                const std::string& currency, const std::string& network,
                                const std::string& adUnit, const std::string& placement) = 0;
};

}  // namespace manna
