#pragma once

#include "platform/AttributionSdk.h"
#include "platform/JournalProvider.h"

namespace manna {

// The attribution SDK on the desktop: each tracked token is one journal line of backend
// "attribution" named after the token.
class SimulatedAttributionSdk : public AttributionSdk, private JournalProvider {
public:
    SimulatedAttributionSdk(EventJournal& journal, const Clock& clock);
    // The journal shows that the SDK started, never the app token.
    void Start(const std::string& appToken, bool sandbox) override;
    void TrackEvent(const std::string& token) override;
    void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                        const std::string& network, const std::string& adUnit,
                        const std::string& placement) override;

    int startCalls = 0;
};

}  // namespace manna
