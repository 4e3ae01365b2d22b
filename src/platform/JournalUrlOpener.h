#pragma once

#include "platform/JournalProvider.h"
#include "platform/UrlOpener.h"

namespace manna {

// Records opened addresses in the journal (backend "system", name "open-url", parameter
// "url") instead of opening them: headless runs and tests. Each recorded address ends as
// done, or as failed while `fail` is set (a desktop without an opener).
class JournalUrlOpener : public UrlOpener, private JournalProvider {
public:
    JournalUrlOpener(EventJournal& journal, const Clock& clock, MainThreadQueue& queue)
        : UrlOpener(queue), JournalProvider(journal, clock, "system") {}

    bool fail = false;

protected:
    void OpenAllowed(const std::string& url, Request request) override;
};

}  // namespace manna
