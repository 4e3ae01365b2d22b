#pragma once

#include "platform/CloudAnalytics.h"
#include "platform/JournalProvider.h"

namespace manna {

// The cloud analytics on the desktop: events go to the event journal as backend "cloud".
class SimulatedCloudAnalytics : public CloudAnalytics, private JournalProvider {
public:
    SimulatedCloudAnalytics(EventJournal& journal, const Clock& clock);
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& params) override;
};

}  // namespace manna
