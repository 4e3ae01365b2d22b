/*
 * Journals each cloud event as one line, turning its list of pairs into a JSON object.
 */
#include "platform/SimulatedCloudAnalytics.h"

namespace manna {

SimulatedCloudAnalytics::SimulatedCloudAnalytics(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "cloud") {}

void SimulatedCloudAnalytics::LogEvent(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    nlohmann::json line = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        // A key given twice keeps its last value: a=1 then a=2 is journalled as a=2.
        line[key] = value;
    }
    Record(name, line);
}

}  // namespace manna
