/*
 * Turns DateTime values into fixed-width text and back. The writers print zero-padded fields from
 * the year downwards, so for years 0 to 9999 text order matches time order. Parse picks the layout
 * from the length alone, reads the fields through ReadDigits and leaves the calendar check to
 * DateTime::IsValid.
 */
#include "platform/DateText.h"

#include <cstdio>

namespace manna {

namespace {

// Reads `count` ASCII digits at `pos`; false if any is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // The caller must make sure that pos + count lies within the text; nothing here checks it.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

std::string DateText::Format(const DateTime& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day,
                  v.hour, v.minute, v.second);
    return buffer;
}

std::string DateText::FormatDay(const DateTime& v) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d%02d%02d", v.year, v.month, v.day);
    return buffer;
}

std::string DateText::FormatStamp(const DateTime& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d%02d%02d%02d%02d%02d", v.year, v.month, v.day,
                  v.hour, v.minute, v.second);
    return buffer;
}

std::optional<DateTime> DateText::Parse(std::string_view text) {
    DateTime v;
    // The length is tested first because the fixed positions below are read without bounds checks.
    if (text.size() == 19) {
        if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
            text[16] != ':') {
            return std::nullopt;
        }
        if (!ReadDigits(text, 0, 4, v.year) || !ReadDigits(text, 5, 2, v.month) ||
            !ReadDigits(text, 8, 2, v.day) || !ReadDigits(text, 11, 2, v.hour) ||
            !ReadDigits(text, 14, 2, v.minute) || !ReadDigits(text, 17, 2, v.second)) {
            return std::nullopt;
        }
    } else if (text.size() == 8) {
        if (!ReadDigits(text, 0, 4, v.year) || !ReadDigits(text, 4, 2, v.month) ||
            !ReadDigits(text, 6, 2, v.day)) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Digits alone would let through 2023-02-29 or hour 24, which IsValid refuses. IsValid accepts
    // any year, so year 0000 is refused here.
    if (v.year < 1 || !v.IsValid()) {
        return std::nullopt;
    }
    return v;
}

// Subtracts day numbers, not seconds, so the time of day drops out. The result is negative when
// `to` falls on an earlier date.
int DateText::DaysBetween(const DateTime& from, const DateTime& to) {
    return static_cast<int>(to.DayNumber() - from.DayNumber());
}

}  // namespace manna
