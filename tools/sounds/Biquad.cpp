/*
 * Turns a cutoff and a resonance into five coefficients divided by a0, then runs the difference
 * equation one sample at a time over the last two inputs and outputs. Set leaves that history
 * alone, so a sweep can retune between samples without restarting the filter. One instance
 * therefore serves one continuous signal.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace manna {

Biquad::Biquad(Kind kind, double sampleRate, double cutoff, double q)
    : kind_(kind), sampleRate_(sampleRate), q_(q) {
    Set(cutoff, q);
}

void Biquad::Set(double cutoff, double q) {
    q_ = std::max(q, 0.1);
    // At 44100 Hz the upper limit is 19845 Hz. Staying below half the rate keeps sin(w), and so
    // alpha, positive.
    const double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate_);
    const double w = 2.0 * std::numbers::pi * fc / sampleRate_;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q_);
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case Kind::BandPass:  // constant 0 dB peak gain
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace manna
