#pragma once

namespace manna {

enum class Waveform { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator. Saw and square are band-limited with PolyBLEP so that high
// notes do not alias into harsh tones; the frequency may change every sample (vibrato, sweeps).
class Oscillator {
public:
    // `phase` is the starting phase in cycles, [0, 1).
    Oscillator(Waveform waveform, double sampleRate, double phase = 0.0);

    // One sample in [-1, 1] at `frequency` Hz; advances the phase.
    double Next(double frequency);

private:
    static double PolyBlep(double t, double dt);

    Waveform waveform_;
    double sampleRate_;
    double phase_;
};

}  // namespace manna
