/*
 * Writes attribution calls to the event journal, one line per call, without asking whether Start
 * came first.
 */
#include "platform/SimulatedAttributionSdk.h"

namespace manna {

SimulatedAttributionSdk::SimulatedAttributionSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "attribution") {}

void SimulatedAttributionSdk::Start(const std::string& appToken, bool sandbox) {
    (void)appToken;
    ++startCalls;
    Record("sdk:start", {{"environment", sandbox ? "sandbox" : "production"}});
}

// Uses the fixed name ad_revenue, so the details sit in the params; revenue stays a JSON number
// while the rest are strings.
void SimulatedAttributionSdk::TrackAdRevenue(const std::string& source, double revenue,
                                             const std::string& currency,
                                             const std::string& network, const std::string& adUnit,
                                             const std::string& placement) {
    (void)adUnit;  // ad unit ids are build settings and stay out of the journal
    Record("ad_revenue", {{"source", source},
                          {"revenue", revenue},
                          {"currency", currency},
                          {"network", network},
                          {"placement", placement}});
}

// The token itself names the line, and the empty object stands for an event without params.
void SimulatedAttributionSdk::TrackEvent(const std::string& token) {
    Record(token, nlohmann::json::object());
}

}  // namespace manna
