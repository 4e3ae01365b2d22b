#pragma once

#include "platform/Clock.h"

namespace manna {

// A clock that only moves when told to. Starts at 2026-01-01 00:00:00.
class FakeClock : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(const DateTime& start) : now_(start) {}

    DateTime Now() const override { return now_; }

    // Sets the time and drops any sub-second remainder.
    void Set(const DateTime& value);
    // Moves by `seconds` (may be fractional or negative); the fraction carries over, so sixty
    // Advance(1.0 / 60) calls move exactly one second.
    void Advance(double seconds);
    // The accumulated fraction of a second in [0, 1).
    double SubSecond() const { return fraction_; }

private:
    DateTime now_{2026, 1, 1, 0, 0, 0};
    double fraction_ = 0.0;
};

}  // namespace manna
