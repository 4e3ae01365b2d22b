#include "platform/SimulatedSocialSdk.h"

namespace manna {

SimulatedSocialSdk::SimulatedSocialSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "social") {}

void SimulatedSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const nlohmann::json& params) {
    nlohmann::json line = params.is_object() ? params : nlohmann::json::object();
    if (valueToSum) {
        line["_valueToSum"] = *valueToSum;
    }
    Record(name, line);
}

}  // namespace manna
