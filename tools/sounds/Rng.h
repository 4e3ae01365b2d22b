#pragma once

#include <cstdint>

namespace manna {

// A small seeded generator (splitmix64) whose sequence is the same on every platform and
// standard library, so the synthesised sounds come out bit-identical on every build.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextU64();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [a, b).
    double Uniform(double a, double b) { return a + (b - a) * Uniform(); }
    // Uniform int with a <= r < b; a when the range is empty.
    int Range(int a, int b);
    // White noise in [-1, 1).
    double Noise() { return Uniform(-1.0, 1.0); }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t state_;
};

}  // namespace manna
