/*
 * Converts between calendar fields and a linear count of days or seconds from 1970-01-01.
 * DaysFromCivil and FromDayNumber are the two directions of the day conversion, and the
 * second-based methods add the time of day on top. AddSeconds, AddDays and Date go to the linear
 * count and back, so their results come out with every field normalised.
 */
#include "platform/DateTime.h"

namespace manna {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds the quotient down where C++ division rounds toward zero: FloorDiv(-1, 86400) is -1, not
// 0. For positive b this keeps a - q * b in 0..b-1, which dates before 1970 depend on.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

// Civil-day algorithms after Howard Hinnant's "chrono-compatible low-level date algorithms":
// eras of 400 years, March-based years so the leap day is the last day of the year.
int64_t DateTime::DaysFromCivil(int64_t year, int month, int day) {
    // Carry months outside 1..12 into the year first.
    const int64_t monthIndex = static_cast<int64_t>(month) - 1;
    // Month 0 has index -1, which carries -1 year and leaves m = 12: December of the year before.
    year += FloorDiv(monthIndex, 12);
    const int64_t m = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;

    const int64_t y = year - (m <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;  // [0, 399]
    // Counts days from March 1. March to July is 153 days, and the months after it repeat that
    // pattern, so April 1 gives (153 + 2) / 5 = 31. A day past the month's end just adds on: April
    // 31 equals May 1.
    const int64_t doy =
        (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;      // [0, 365] for valid days
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which makes 1970-01-01 day 0.
    return era * 146097 + doe - 719468;
}

DateTime DateTime::FromDayNumber(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the era's final day,
    // 146096, in year 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    DateTime result;
    result.year = static_cast<int>(y);
    result.month = static_cast<int>(m);
    result.day = static_cast<int>(d);
    return result;
}

int64_t DateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, month, day) * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 +
           static_cast<int64_t>(minute) * 60 + second;
}

DateTime DateTime::FromEpochSeconds(int64_t seconds) {
    // Flooring keeps rest in 0..86399: -1 second is day -1 with rest 86399, so 1969-12-31
    // 23:59:59.
    const int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const int64_t rest = seconds - days * kSecondsPerDay;
    DateTime result = FromDayNumber(days);
    result.hour = static_cast<int>(rest / 3600);
    result.minute = static_cast<int>(rest / 60 % 60);
    result.second = static_cast<int>(rest % 60);
    return result;
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    return FromEpochSeconds(ToEpochSeconds() + seconds);
}

DateTime DateTime::AddDays(int64_t days) const {
    return AddSeconds(days * kSecondsPerDay);
}

DateTime DateTime::Date() const {
    return FromDayNumber(DayNumber());
}

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t days = DayNumber() + 4;
    // A floored modulo stays in 0..6 before 1970 too: day -5 gives -1, then 6, a Saturday.
    return static_cast<int>(days - FloorDiv(days, 7) * 7);
}

int64_t DateTime::DayNumber() const {
    // Goes through the seconds so that out-of-range times carry into the date: hour 24 counts as
    // the next day.
    return FloorDiv(ToEpochSeconds(), kSecondsPerDay);
}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) {
        return 0;
    }
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace manna
