#include "platform/JournalProvider.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/EventJournal.h"

namespace manna {

JournalProvider::JournalProvider(EventJournal& journal, const Clock& clock, std::string backend)
    : journal_(journal), clock_(clock), backend_(std::move(backend)) {}

void JournalProvider::Record(const std::string& name, const nlohmann::json& params) const {
    journal_.Append(DateText::Format(clock_.Now()), backend_, name, params);
}

}  // namespace manna
