#include "platform/SystemClock.h"

#include <ctime>

namespace manna {

DateTime SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return DateTime::FromEpochSeconds(static_cast<int64_t>(now));
    }
    DateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    // tm_sec may be 60 on a leap second; clamp so the value stays formattable.
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return result;
}

int64_t SystemClock::UnixSeconds() const {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace manna
