/*
 * Derives the default Unix time from whatever Now() a subclass supplies.
 */
#include "platform/Clock.h"

namespace manna {

int64_t Clock::UnixSeconds() const {
    return Now().ToEpochSeconds();
}

}  // namespace manna
