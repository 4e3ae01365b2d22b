/*
 * Advances a 64-bit counter by a fixed odd step and scrambles it into the output, from which the
 * floating-point and integer draws are derived.
 */
#include "Rng.h"

namespace manna {

std::uint64_t Rng::NextU64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // The top 53 bits make an exact double in [0, 1).
    return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Range(int a, int b) {
    // An empty range consumes no draw, so the sequence does not move.
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return a + static_cast<int>(NextU64() % span);
}

}  // namespace manna
