/*
 * Turns analytics calls into journal lines through the inherited Record; LogEvent works whether or
 * not Start has run.
 */
#include "platform/SimulatedAnalyticsSdk.h"

namespace manna {

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "analytics") {}

void SimulatedAnalyticsSdk::Start(const std::string& key, const Options& options) {
    (void)key;
    ++startCalls;
    Record("sdk:start", {{"crash", options.crashReporting},
                         {"verbose", options.verboseLogging},
                         {"push", options.pushMessaging},
                         {"location", options.locationReporting}});
}

void SimulatedAnalyticsSdk::LogEvent(const std::string& name,
                                     const std::map<std::string, std::string>& params) {
    // The map becomes a JSON object of strings, so a number passed as text stays text; no params
    // gives an empty object.
    Record(name, nlohmann::json(params));
}

}  // namespace manna
