#pragma once

#include <cstdint>

#include "platform/DateTime.h"

namespace manna {

// Source of the local date-time. Game code asks a Clock, never the OS, so tests and scenarios
// can set and advance time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    // Seconds since the epoch; by default Now() read as if it were UTC.
    virtual int64_t UnixSeconds() const;
};

}  // namespace manna
