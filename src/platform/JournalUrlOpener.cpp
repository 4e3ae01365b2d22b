/*
 * Journals the address before ending the request, so a failed opening is recorded too.
 */
#include "platform/JournalUrlOpener.h"

namespace manna {

void JournalUrlOpener::OpenAllowed(const std::string& url, Request request) {
    Record("open-url", {{"url", url}});
    End(request, fail ? Ending::Failed : Ending::Done);
}

}  // namespace manna
