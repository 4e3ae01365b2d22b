#include "platform/SimulatedAnalyticsSdk.h"

namespace manna {

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "analytics") {}

void SimulatedAnalyticsSdk::LogEvent(const std::string& name,
                                     const std::map<std::string, std::string>& params) {
    Record(name, nlohmann::json(params));
}

}  // namespace manna
