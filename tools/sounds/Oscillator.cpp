/*
 * Produces a waveform sample by sample from a phase in cycles, which Next reads before advancing
 * it.
 */
#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace manna {

Oscillator::Oscillator(Waveform waveform, double sampleRate, double phase)
    : waveform_(waveform), sampleRate_(sampleRate), phase_(phase - std::floor(phase)) {}

// Rounds off a jump within one sample of the wrap: the correction climbs from 0 to 1 just before
// it and from -1 to 0 just after.
double Oscillator::PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::Next(double frequency) {
    const double dt = std::fabs(frequency) / sampleRate_;
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Waveform::Triangle:
            value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
            break;
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Waveform::Square: {
            value = t < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            // The falling edge at 0.5 is moved to the wrap so PolyBlep can treat it, and
            // subtracted because it jumps down.
            double shifted = t + 0.5;
            shifted -= std::floor(shifted);
            value -= PolyBlep(shifted, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= std::floor(phase_);
    }
    return value;
}

}  // namespace manna
