#pragma once

#include "platform/JournalProvider.h"
#include "platform/SocialSdk.h"

namespace manna {

class MainThreadQueue;

// The social SDK on the desktop: app events go to the event journal as backend "social"
// (a value to sum appears as the parameter "_valueToSum").
class SimulatedSocialSdk : public SocialSdk, private JournalProvider {
public:
    SimulatedSocialSdk(EventJournal& journal, const Clock& clock, MainThreadQueue* queue = nullptr);

    bool IsInitialized() const override { return initialized; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const nlohmann::json& params) override;
    // Succeeds unless initFails; the result is posted to the queue (at once without one).
    void Init(std::function<void(bool ok)> onComplete,
              std::function<void(bool covered)> onHideGame) override;
    void ActivateApp() override;
    void LogPurchase(double amount, const std::string& currency,
                     const nlohmann::json& params) override;

    bool initFails = false;

    // Set once the SDK has started (the start-up sequence does it).
    bool initialized = false;
    int initCalls = 0;

private:
    MainThreadQueue* queue_;
};

}  // namespace manna
