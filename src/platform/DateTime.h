#pragma once

#include <compare>
#include <cstdint>

namespace manna {

// A naive local calendar date and time (no time zone), proleptic Gregorian. Arithmetic goes
// through a linear second count so month and year ends, and leap days, come out right.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;

    // Seconds since 1970-01-01 00:00:00 of the same naive calendar. Out-of-range fields are
    // carried (month 13 is January next year, second 60 the next minute).
    int64_t ToEpochSeconds() const;
    static DateTime FromEpochSeconds(int64_t seconds);

    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddDays(int64_t days) const;
    // Same day at 00:00:00.
    DateTime Date() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Days since 1970-01-01 of this date (negative before).
    int64_t DayNumber() const;

    static bool IsLeapYear(int year);
    // 0 when month is outside 1..12.
    static int DaysInMonth(int year, int month);
    // True when every field is in range (including the day for its month).
    bool IsValid() const;

    static int64_t DaysFromCivil(int64_t year, int month, int day);
    static DateTime FromDayNumber(int64_t days);
};

}  // namespace manna
