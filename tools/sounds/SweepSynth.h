#pragma once

#include <cstdint>

#include "Oscillator.h"

namespace manna {

class SampleBuffer;

// Sounds that glide: a whoosh of noise through a moving band-pass filter, and a tone that
// slides in pitch (pops, bloops). Both rise and fall smoothly, so they start and end silent.
class SweepSynth {
public:
    // Noise whose band moves from `fromHz` to `toHz` over `length` seconds (exponentially,
    // as the ear hears pitch). The loudness swells and fades, peaking at `peakAt` (0..1).
    static void Whoosh(SampleBuffer& out, double start, double length, double fromHz, double toHz,
                       double level, std::uint64_t seed, double q = 1.2, double peakAt = 0.5);
    // A tone sliding from `fromHz` to `toHz` over `length` seconds, with a quick attack and
    // an exponential decay (`decay` seconds to fall most of the way).
    static void Glide(SampleBuffer& out, double start, double length, double fromHz, double toHz,
                      double level, double decay, Waveform waveform = Waveform::Sine);
};

}  // namespace manna
