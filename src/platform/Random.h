#pragma once

#include <cstdint>
#include <random>

namespace manna {

// Seeded pseudo-random source. The mapping from the engine's output to ranges is done here
// rather than by std:: distributions, so a seed gives the same sequence with every standard
// library. Not thread-safe.
class Random {
public:
    // The game's source, set by whoever owns it (the App); null when there is none.
    static Random* instance;

    explicit Random(uint32_t seed = 12345);

    void Seed(uint32_t seed);
    // a <= r < b; returns a when b <= a.
    int Range(int a, int b);
    // a <= r < b; returns a when b <= a.
    float Range(float a, float b);
    // [0, 1) with 53 random bits.
    double Value01();
    // True with the given probability.
    bool Chance(double probability);

private:
    std::mt19937 engine_;
};

}  // namespace manna
