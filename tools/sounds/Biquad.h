#pragma once

namespace manna {

// A second-order filter (the usual audio-cookbook low-pass, high-pass and band-pass). The
// coefficients may be changed between samples for sweeps; the state carries over.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double sampleRate, double cutoff, double q = 0.7071);

    // New cutoff (Hz) and resonance; the cutoff is kept inside (10 Hz, 0.45 × sample rate).
    void Set(double cutoff, double q);
    void SetCutoff(double cutoff) { Set(cutoff, q_); }
    double Process(double x);

private:
    Kind kind_;
    double sampleRate_;
    double q_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace manna
