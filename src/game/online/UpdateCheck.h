#pragma once

#include <cstdint>
#include <string>

#include "game/online/UpdateStore.h"

namespace manna {

class Clock;
class SdkManager;

// Whether the remote config asks this install to update: "APP_CFG_UPDATE" is a JSON object
// {"NeedUpdate": bool, "IsForced": bool, "ForcedVer": "a.b.c.d", "DayLimited": int}. A forced
// update applies to installed versions up to ForcedVer and is never counted; other prompts
// are counted per calendar day (DayLimited < 0: every check, 0: once, n: n times).
class UpdateCheck {
public:
    enum Status { kNone = 0, kPrompt = 1, kForced = 2 };

    // installedVersion: the app's version; a three-part "a.b.c" reads as "a.b.c.0".
    UpdateCheck(SdkManager& sdk, KeyValueStore& store, const Clock& clock,
                std::string installedVersion);

    // a x 1,000,000,000 + b x 10,000,000 + c x 100,000 + d from "a.b.c.d" (each part plain
    // decimal digits); useShort also takes "a.b.c" (d = 0). -1 for any other text.
    static int64_t GetVersionNum(const std::string& ver, bool useShort = false);
    // 0 none, 1 prompt, 2 forced; counts a non-forced prompt against the day's limit.
    int AppUpdateStatus();

    const std::string& InstalledVersion() const { return installed_; }

private:
    SdkManager& sdk_;
    UpdateStore keys_;
    const Clock& clock_;
    std::string installed_;
};

}  // namespace manna
