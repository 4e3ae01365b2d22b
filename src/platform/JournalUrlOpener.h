#pragma once

#include "platform/JournalProvider.h"
#include "platform/UrlOpener.h"

namespace manna {

// Records opened addresses in the journal (backend "system", name "open-url", parameter
// "url") instead of opening them: headless runs and tests.
class JournalUrlOpener : public UrlOpener, private JournalProvider {
public:
    JournalUrlOpener(EventJournal& journal, const Clock& clock)
        : JournalProvider(journal, clock, "system") {}

protected:
    bool OpenAllowed(const std::string& url) override;
};

}  // namespace manna
