/*
 * Decides from one remote JSON text whether to prompt for an update. AppUpdateStatus reads that
 * text at each call, compares versions through GetVersionNum and keeps the day's count in keys_.
 * It is more than a query: a prompt under a daily limit is counted as it is returned, so call it
 * only when the prompt will be shown.
 */
#include "game/online/UpdateCheck.h"

#include <algorithm>
#include <vector>

#include "game/core/SdkManager.h"
#include "game/online/RemoteConfig.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/JsonFile.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace manna {

UpdateCheck::UpdateCheck(SdkManager& sdk, KeyValueStore& store, const Clock& clock,
                         std::string installedVersion)
    : sdk_(sdk), keys_(store), clock_(clock), installed_(std::move(installedVersion)) {
    if (std::count(installed_.begin(), installed_.end(), '.') == 2) {
        installed_ += ".0";
    }
}

int64_t UpdateCheck::GetVersionNum(const std::string& ver, bool useShort) {
    static constexpr int64_t kWeights[] = {1000000000LL, 10000000LL, 100000LL, 1LL};
    // Parts of at most 9 digits: the sum stays far inside 64 bits.
    static constexpr size_t kMaxDigits = 9;
    std::vector<int64_t> parts;
    int64_t part = 0;
    size_t digits = 0;
    for (size_t i = 0; i <= ver.size(); ++i) {
        // The extra pass at the end of the text closes the last part as a dot would; an empty
        // part, as in "1..2", fails.
        if (i == ver.size() || ver[i] == '.') {
            if (digits == 0) {
                return -1;
            }
            parts.push_back(part);
            part = 0;
            digits = 0;
        } else if (ver[i] >= '0' && ver[i] <= '9' && digits < kMaxDigits) {
            part = part * 10 + (ver[i] - '0');
            ++digits;
        } else {
            return -1;
        }
    }
    if (useShort && parts.size() == 3) {
        parts.push_back(0);
    }
    if (parts.size() != 4) {
        return -1;
    }
    int64_t number = 0;
    for (size_t i = 0; i < 4; ++i) {
        number += parts[i] * kWeights[i];
    }
    return number;
}

int UpdateCheck::AppUpdateStatus() {
    std::string text = sdk_.GetRemoteConfigStringValue(RemoteConfig::kUpdate);
    if (text.empty()) {
        return kNone;
    }
    std::string error;
    std::optional<nlohmann::json> cfg = JsonFile::Parse(text, error);
    if (!cfg || !cfg->is_object()) {
        Log::Warn("UpdateCheck:AppUpdateStatus",
                  std::string(RemoteConfig::kUpdate) + " is not a JSON object; no prompt");
        return kNone;
    }
    // Only a real JSON boolean counts: a missing entry, 1 or "true" reads as false.
    auto flag = [&](const char* name) {
        auto it = cfg->find(name);
        return it != cfg->end() && it->is_boolean() && it->get<bool>();
    };
    if (!flag("NeedUpdate")) {
        return kNone;
    }
    if (flag("IsForced")) {
        auto ver = cfg->find("ForcedVer");
        int64_t forced = ver != cfg->end() && ver->is_string() ? GetVersionNum(*ver) : -1;
        int64_t installed = GetVersionNum(installed_);
        if (forced < 0 || installed < 0) {
            Log::Warn("UpdateCheck:AppUpdateStatus", "a version is not a.b.c.d; no prompt");
            return kNone;
        }
        // An installed version above ForcedVer goes on to the ordinary, counted prompt.
        if (forced >= installed) {
            return kForced;
        }
    }
    auto limitIt = cfg->find("DayLimited");
    // Clamped before the cast, so 5,000,000,000 becomes 1000 instead of wrapping.
    int limit = limitIt != cfg->end() && limitIt->is_number_integer()
                    ? static_cast<int>(std::clamp<int64_t>(limitIt->get<int64_t>(), -1, 1000))
                    : 0;
    if (limit < 0) {
        return kPrompt;
    }
    std::string today = DateText::FormatDay(clock_.Now());
    if (keys_.TipDay() == today) {
        int shown = keys_.TipNum();
        // With a limit of 3, StartDay stores 1, the next two prompts store 2 and 3, and the fourth
        // check returns kNone.
        if (shown >= std::max(limit, 1)) {
            return kNone;
        }
        keys_.SetTipNum(shown + 1);
    } else {
        keys_.StartDay(today);
    }
    return kPrompt;
}

}  // namespace manna
