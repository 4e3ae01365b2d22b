#include "platform/JournalUrlOpener.h"

namespace manna {

bool JournalUrlOpener::OpenAllowed(const std::string& url) {
    Record("open-url", {{"url", url}});
    return true;
}

}  // namespace manna
