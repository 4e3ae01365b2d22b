#pragma once

#include "platform/JournalProvider.h"
#include "platform/SocialSdk.h"

namespace manna {

// The social SDK on the desktop: app events go to the event journal as backend "social"
// (a value to sum appears as the parameter "_valueToSum").
class SimulatedSocialSdk : public SocialSdk, private JournalProvider {
public:
    SimulatedSocialSdk(EventJournal& journal, const Clock& clock);

    bool IsInitialized() const override { return initialized; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const nlohmann::json& params) override;

    // Set once the SDK has started (the start-up sequence does it).
    bool initialized = false;
};

}  // namespace manna
