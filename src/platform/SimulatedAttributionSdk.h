#pragma once

#include "platform/AttributionSdk.h"
#include "platform/JournalProvider.h"

namespace manna {

// The attribution SDK on the desktop: each tracked token is one journal line of backend
// "attribution" named after the token.
class SimulatedAttributionSdk : public AttributionSdk, private JournalProvider {
public:
    SimulatedAttributionSdk(EventJournal& journal, const Clock& clock);
    void TrackEvent(const std::string& token) override;
};

}  // namespace manna
