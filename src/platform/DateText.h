#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace manna {

// The one writer and parser of stored dates. Two culture-independent forms:
//   "yyyy-MM-dd HH:mm:ss"  everywhere a date-time is stored
//   "yyyyMMdd"             where whole days are compared as text
class DateText {
public:
    static std::string Format(const DateTime& value);
    static std::string FormatDay(const DateTime& value);
    // "yyyyMMddHHmmss", for file names (never parsed back).
    static std::string FormatStamp(const DateTime& value);

    // Accepts exactly one of the two stored forms (the day form reads as midnight) with every
    // field in range; anything else, including trailing text, is refused.
    static std::optional<DateTime> Parse(std::string_view text);

    // Whole calendar days from `from`'s date to `to`'s date (23:59 to 00:01 the next day is 1).
    static int DaysBetween(const DateTime& from, const DateTime& to);
};

}  // namespace manna
