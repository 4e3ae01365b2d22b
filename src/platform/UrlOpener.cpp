#include "platform/UrlOpener.h"

#include <array>
#include <cctype>

#include "platform/Log.h"

namespace manna {

UrlOpener* UrlOpener::instance = nullptr;

bool UrlOpener::IsAllowed(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    size_t colon = url.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    }
    static constexpr std::array<const char*, 4> kSchemes = {"http", "https", "mailto", "market"};
    for (const char* allowed : kSchemes) {
        if (scheme == allowed) {
            return colon + 1 < url.size();
        }
    }
    return false;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Error("UrlOpener:Open", "refused an address that is not a web, store or mail address");
        return false;
    }
    return OpenAllowed(url);
}

}  // namespace manna
