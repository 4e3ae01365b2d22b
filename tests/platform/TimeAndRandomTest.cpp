/*
 * Checks calendar arithmetic, date text, clocks and random numbers. DateTime converts to and from
 * epoch seconds, and the other date tests build on that: the text tests use it to generate values,
 * the clock tests to compare times. Known values pin the results down, and long sweeps then check
 * that conversions undo each other. The random tests cover bounds and repeatable sequences, with
 * fixed seeds so that a run gives the same result each time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/DateText.h"
#include "platform/DateTime.h"
#include "platform/FakeClock.h"
#include "platform/Random.h"
#include "platform/SystemClock.h"

namespace manna {
namespace {

// Days of the week count from Sunday as 0, so 1970-01-01, a Thursday, is 4. The second before the
// epoch is -1 and must fall on the previous day, which needs division that rounds down, not toward
// zero. The year 1600 gives a value far outside 32 bits.
TEST(DateTime, EpochKnownValues) {
    struct Case {
        DateTime value;
        int64_t epoch;
        int dayOfWeek;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0, 4},           {{1969, 12, 31, 23, 59, 59}, -1, 3},
        {{2000, 2, 29, 12, 0, 0}, 951825600, 2}, {{2000, 3, 1, 0, 0, 0}, 951868800, 3},
        {{2026, 1, 1, 0, 0, 0}, 1767225600, 4},  {{1600, 1, 1, 0, 0, 0}, -11676096000, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToEpochSeconds(), c.epoch) << DateText::Format(c.value);
        EXPECT_EQ(DateTime::FromEpochSeconds(c.epoch), c.value) << c.epoch;
        EXPECT_EQ(c.value.DayOfWeek(), c.dayOfWeek) << DateText::Format(c.value);
    }
}

TEST(DateTime, EpochRoundTripOverCenturies) {
    // Steps of a little over a day and a half walk through every hour, month and leap rule.
    const int64_t from = DateTime{1600, 1, 1, 0, 0, 0}.ToEpochSeconds();
    // The span holds the leap centuries 1600, 2000 and 2400 and the ordinary ones between them,
    // such as 1900 and 2100.
    const int64_t to = DateTime{2400, 12, 31, 23, 59, 59}.ToEpochSeconds();
    int64_t previousDay = DateTime::FromEpochSeconds(from).DayNumber();
    // The step of 131071 s is 1 day, 12:24:31. It shares no factor with 86400, so the time of day
    // keeps shifting instead of repeating a short cycle. The ASSERTs stop at the first bad value,
    // which spares the output thousands of repeats.
    for (int64_t t = from; t <= to; t += 131071) {
        const DateTime d = DateTime::FromEpochSeconds(t);
        ASSERT_TRUE(d.IsValid()) << t;
        ASSERT_EQ(d.ToEpochSeconds(), t);
        ASSERT_GE(d.DayNumber(), previousDay);
        previousDay = d.DayNumber();
    }
}

// The same step from February 28 gives the 29th in 2024 and March 1 in 2023. The extra parentheses
// keep the macro from splitting its arguments at the commas inside the braces.
TEST(DateTime, ArithmeticCarriesAcrossBoundaries) {
    EXPECT_EQ((DateTime{2025, 12, 31, 23, 59, 59}.AddSeconds(1)), (DateTime{2026, 1, 1, 0, 0, 0}));
    EXPECT_EQ((DateTime{2024, 2, 28, 12, 0, 0}.AddDays(1)), (DateTime{2024, 2, 29, 12, 0, 0}));
    EXPECT_EQ((DateTime{2023, 2, 28, 12, 0, 0}.AddDays(1)), (DateTime{2023, 3, 1, 12, 0, 0}));
    EXPECT_EQ((DateTime{2026, 3, 1, 0, 0, 0}.AddSeconds(-1)), (DateTime{2026, 2, 28, 23, 59, 59}));
    EXPECT_EQ((DateTime{2026, 5, 17, 18, 30, 5}.Date()), (DateTime{2026, 5, 17, 0, 0, 0}));
    EXPECT_LT((DateTime{2026, 1, 1, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 1}));
    EXPECT_LT((DateTime{2025, 12, 31, 23, 59, 59}), (DateTime{2026, 1, 1, 0, 0, 0}));
}

TEST(DateText, FormatAndParseRoundTrip) {
    const DateTime value{2026, 3, 7, 9, 5, 1};
    EXPECT_EQ(DateText::Format(value), "2026-03-07 09:05:01");
    EXPECT_EQ(DateText::FormatDay(value), "20260307");
    EXPECT_EQ(DateText::FormatStamp(value), "20260307090501");
    EXPECT_EQ(DateText::Parse("2026-03-07 09:05:01"), value);
    // The eight-digit form carries no time, so it parses to midnight of that day.
    EXPECT_EQ(DateText::Parse("20260307"), value.Date());
    EXPECT_EQ(DateText::Parse("2024-02-29 23:59:59"), (DateTime{2024, 2, 29, 23, 59, 59}));
    EXPECT_EQ(DateText::Parse("20000229"), (DateTime{2000, 2, 29, 0, 0, 0}));

    // A step of 262801 s is 3 days, 1 hour and 1 second, which moves the hour and the second along
    // with the date.
    for (int64_t t = DateTime{1999, 1, 1}.ToEpochSeconds();
         t < DateTime{2031, 1, 1}.ToEpochSeconds(); t += 86400 * 3 + 3601) {
        const DateTime d = DateTime::FromEpochSeconds(t);
        ASSERT_EQ(DateText::Parse(DateText::Format(d)), d);
        ASSERT_EQ(DateText::Parse(DateText::FormatDay(d)), d.Date());
    }
}

// Parsing takes exactly two layouts, and the fields must also form a real date and time.
// "+0260101" has the right length but a sign, which a general integer parser could let through.
TEST(DateText, ParseRefusesAnythingElse) {
    const char* refused[] = {
        "",
        "2026-02-30 00:00:00",  // no such day
        "2025-02-29 00:00:00",  // not a leap year
        "1900-02-29 00:00:00",  // century rule
        "20250229",
        "2026-13-01 00:00:00",
        "2026-00-10 00:00:00",
        "2026-01-00 00:00:00",
        "2026-01-01 24:00:00",
        "2026-01-01 00:60:00",
        "2026-01-01 00:00:60",
        "0000-01-01 00:00:00",
        "2026-01-01",  // neither form
        "2026-1-01 00:00:00",
        "2026-01-01T00:00:00",
        "2026/01/01 00:00:00",
        "2026-01-01 00:00:00 ",  // trailing junk
        " 2026-01-01 00:00:00",
        "2026-01-01 00:00:00Z",
        "20260101x",
        "2026010",
        "202601011",
        "+0260101",
        "2026-01-01 0a:00:00",
        "20261301",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(DateText::Parse(text).has_value()) << '"' << text << '"';
    }
    // The explicit length of 9 keeps the trailing NUL in the view. Built from a plain C string, it
    // would end before the NUL and be the valid "20260101".
    EXPECT_FALSE(DateText::Parse(std::string_view("20260101\0", 9)).has_value());
}

// Counts midnights crossed, not elapsed hours: two minutes around midnight make 1, while 23:58
// hours within one day make 0. The result is negative when the second date is earlier.
TEST(DateText, DaysBetweenCountsCalendarDays) {
    struct Case {
        DateTime from, to;
        int days;
    };
    const Case cases[] = {
        {{2026, 1, 5, 23, 59, 0}, {2026, 1, 6, 0, 1, 0}, 1},
        {{2026, 1, 6, 0, 1, 0}, {2026, 1, 6, 23, 59, 0}, 0},
        {{2026, 1, 6, 23, 59, 0}, {2026, 1, 5, 0, 0, 0}, -1},
        {{2026, 1, 31, 12, 0, 0}, {2026, 2, 1, 11, 0, 0}, 1},
        {{2025, 12, 31, 23, 0, 0}, {2026, 1, 1, 1, 0, 0}, 1},
        {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 2},
        {{2023, 2, 28, 0, 0, 0}, {2023, 3, 1, 0, 0, 0}, 1},
        {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366},
        {{2025, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 365},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateText::DaysBetween(c.from, c.to), c.days)
            << DateText::Format(c.from) << " -> " << DateText::Format(c.to);
    }
}

TEST(Clock, FakeClockAdvancesWithSubSecondCarry) {
    FakeClock clock;
    EXPECT_EQ(clock.Now(), (DateTime{2026, 1, 1, 0, 0, 0}));
    // Sixty additions of 1.0/60.0 need not sum to exactly 1 in binary floating point, yet the
    // second must turn.
    for (int frame = 0; frame < 60; ++frame) {
        clock.Advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.Now(), (DateTime{2026, 1, 1, 0, 0, 1}));
    // The fraction builds up as 0.4, 0.8, 1.2: the third step turns the second and leaves 0.2.
    clock.Advance(0.4);
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().second, 1);
    clock.Advance(0.4);
    EXPECT_EQ(clock.Now().second, 2);
    clock.Advance(-2.5);  // 2.2 - 2.5 = -0.3: one second back, 0.7 left over
    EXPECT_EQ(clock.Now(), (DateTime{2025, 12, 31, 23, 59, 59}));
    EXPECT_NEAR(clock.SubSecond(), 0.7, 1e-9);

    clock.Set({2024, 2, 28, 23, 59, 59});
    // Setting the clock drops the 0.7 left over; otherwise later steps would turn the second too
    // early.
    EXPECT_EQ(clock.SubSecond(), 0.0);
    clock.Advance(1);
    EXPECT_EQ(clock.Now(), (DateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(clock.UnixSeconds(), clock.Now().ToEpochSeconds());
}

TEST(Clock, SystemClockIsValidLocalTime) {
    SystemClock clock;
    EXPECT_TRUE(clock.Now().IsValid());
    // Just a lower bound, as the real time is unknown. Now is local time and may differ from
    // UnixSeconds by the zone offset, so the two are not compared.
    EXPECT_GT(clock.UnixSeconds(), (DateTime{2024, 1, 1}.ToEpochSeconds()));
}

TEST(Random, RangesStayInBounds) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = random.Range(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        seen.insert(r);
        // Two floats fit in this range, 0.5 and the next one up, so a result rounded upward would
        // land on the excluded bound.
        const float f = random.Range(0.5f, 0.5000001f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LT(f, 0.5000001f);
        const double v = random.Value01();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        // The width of this range does not fit in an int, so computing it in int would overflow.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    // The values -3 to 3 make seven; 4 is excluded.
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(Random, SeedFixesTheSequence) {
    Random a(99);
    Random b(99);
    Random c(100);
    std::vector<int> first, second, other;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Range(0, 1000));
        second.push_back(b.Range(0, 1000));
        other.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Seeding again restarts the sequence, even after 50 draws.
    a.Seed(99);
    EXPECT_EQ(a.Range(0, 1000), first[0]);
}

}  // namespace
}  // namespace manna
