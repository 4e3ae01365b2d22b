#pragma once

#include <cstdint>

#include "Biquad.h"
#include "Rng.h"

namespace manna {

class SampleBuffer;

// Soft synthesised percussion: every hit is a short sine or filtered-noise burst. Each hit
// varies a little (its noise is drawn from the seeded generator), like a played instrument.
class Percussion {
public:
    explicit Percussion(std::uint64_t seed) : rng_(seed) {}

    // A round low kick: a sine falling quickly in pitch.
    void Kick(SampleBuffer& out, double start, double velocity);
    // A brushed snare: band-passed noise with a little body.
    void Brush(SampleBuffer& out, double start, double velocity, double pan = 0.0);
    // A closed (short) or open hi-hat.
    void Hat(SampleBuffer& out, double start, double velocity, bool open, double pan = 0.0);
    // A shaker grain.
    void Shaker(SampleBuffer& out, double start, double velocity, double pan = 0.0);
    // A wooden tick (rim, woodblock, clock); `pitch` in Hz.
    void Tick(SampleBuffer& out, double start, double velocity, double pitch, double pan = 0.0);
    // A soft hand clap: a few quick noise bursts and a tail.
    void Clap(SampleBuffer& out, double start, double velocity, double pan = 0.0);

private:
    void NoiseHit(SampleBuffer& out, double start, double velocity, double pan, Biquad::Kind kind,
                  double centre, double q, double attack, double decay);

    Rng rng_;
};

}  // namespace manna
