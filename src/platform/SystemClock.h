#pragma once

#include "platform/Clock.h"

namespace manna {

// The device's local wall-clock time.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
    int64_t UnixSeconds() const override;
};

}  // namespace manna
