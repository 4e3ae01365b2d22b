#include "platform/SimulatedAttributionSdk.h"

namespace manna {

SimulatedAttributionSdk::SimulatedAttributionSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "attribution") {}

void SimulatedAttributionSdk::TrackEvent(const std::string& token) {
    Record(token, nlohmann::json::object());
}

}  // namespace manna
