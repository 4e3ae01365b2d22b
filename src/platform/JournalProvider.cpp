/*
 * Turns one delivery into one journal line, masking identifying parameters on the way. Record
 * works on its own copy, so the caller's parameters stay as they were.
 */
#include "platform/JournalProvider.h"

#include <array>
#include <string_view>

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/EventJournal.h"
#include "platform/SecretMask.h"

namespace manna {

JournalProvider::JournalProvider(EventJournal& journal, const Clock& clock, std::string backend)
    : journal_(journal), clock_(clock), backend_(std::move(backend)) {}

void JournalProvider::Record(const std::string& name, const nlohmann::json& params) const {
    // Player and device ids and tokens are written masked (SecretMask), never in clear.
    static constexpr std::array<std::string_view, 5> kSecret = {"uid", "deviceID", "androidID",
                                                                "token", "pushToken"};
    nlohmann::json shown = params;
    if (shown.is_object()) {
        for (std::string_view key : kSecret) {
            // Looked up with find because operator[] would add each absent key to the journal line
            // as null.
            auto it = shown.find(key);
            if (it != shown.end() && it->is_string()) {
                *it = SecretMask::Id(it->get<std::string>());
            }
        }
    }
    journal_.Append(DateText::Format(clock_.Now()), backend_, name, shown);
}

}  // namespace manna
