#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace manna {

class SdkManager;

// The addresses that open the game (manna:<...>, from the command line or the desktop's URL
// handler). Only their referrer parameters are used, and only as analytics parameters: a
// link can never name a path, a stored key or a price. Everything from outside is checked
// first: another scheme, an overlong link, control characters, broken escapes and odd
// parameter names are refused.
class DeepLink {
public:
    static constexpr const char* kScheme = "manna:";
    static constexpr const char* kEventName = "custom:lk:dylink";
    static constexpr size_t kMaxLength = 2048;
    static constexpr size_t kMaxParams = 16;
    static constexpr size_t kMaxNameLength = 40;
    static constexpr size_t kMaxValueLength = 256;

    enum class Outcome {
        Params,   // the referrer's parameters, to be logged
        Nothing,  // a fine link without (usable) referrer parameters: nothing to do
        Refused,  // not a link to take: `reason` says why
    };
    struct Result {
        Outcome outcome = Outcome::Nothing;
        std::vector<std::pair<std::string, std::string>> params;  // in the link's order
        std::string reason;
    };

    static Result Parse(std::string_view link);
    // The link for the log: scheme, host and path, the query only as its length (it may
    // carry tokens).
    static std::string ForLog(std::string_view link);
    // Logs the address received and, for referrer parameters, the "custom:lk:dylink" event
    // with them; a refused link is one warning line.
    static void OnDynamicLink(SdkManager& sdk, const std::string& link);
};

}  // namespace manna
