#include "platform/Random.h"

#include <cmath>

namespace manna {

Random* Random::instance = nullptr;

Random::Random(uint32_t seed) : engine_(seed) {}

void Random::Seed(uint32_t seed) {
    engine_.seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);  // 1 .. 2^32-1
    // Rejection sampling: drop the top partial block so every value is equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r = 0;
    do {
        r = static_cast<uint64_t>(engine_());
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (!(b > a)) {
        return a;
    }
    const float r = a + static_cast<float>(Value01() * (static_cast<double>(b) - a));
    // Rounding to float can land on b; keep the upper bound open.
    return r < b ? r : std::nextafter(b, a);
}

double Random::Value01() {
    const uint64_t hi = engine_() >> 5;  // 27 bits
    const uint64_t lo = engine_() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

bool Random::Chance(double probability) {
    return Value01() < probability;
}

}  // namespace manna
