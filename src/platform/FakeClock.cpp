#include "platform/FakeClock.h"

#include <cmath>
#include <cstdint>

namespace manna {

void FakeClock::Set(const DateTime& value) {
    now_ = value;
    fraction_ = 0.0;
}

void FakeClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    const double total = fraction_ + seconds;
    // Tolerate accumulated rounding: 0.99999999999 after sixty frames counts as a full second.
    double whole = std::floor(total + 1e-9);
    fraction_ = total - whole;
    if (fraction_ < 0.0) {
        fraction_ = 0.0;
    }
    now_ = now_.AddSeconds(static_cast<int64_t>(whole));
}

}  // namespace manna
