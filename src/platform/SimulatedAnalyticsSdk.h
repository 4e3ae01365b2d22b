#pragma once

#include "platform/AnalyticsSdk.h"
#include "platform/JournalProvider.h"

namespace manna {

// The analytics SDK on the desktop: events go to the event journal as backend "analytics".
class SimulatedAnalyticsSdk : public AnalyticsSdk, private JournalProvider {
public:
    SimulatedAnalyticsSdk(EventJournal& journal, const Clock& clock);
    // The journal shows the options, never the key.
    void Start(const std::string& key, const Options& options) override;
    int startCalls = 0;
    void LogEvent(const std::string& name,
                  const std::map<std::string, std::string>& params) override;
};

}  // namespace manna
