#pragma once

namespace manna {

class SampleBuffer;

// The last steps of every sound effect: an optional room around it, the level, and clean
// edges.
class EffectMastering {
public:
    static constexpr int kSampleRate = 44100;

    // Adds a reverb tail (`wet` 0 = none), cuts trailing silence, brings the peak to
    // `peakDb` dBFS and fades the first and last milliseconds so both ends are exactly zero.
    static void Finish(SampleBuffer& sound, double wet, double room = 0.6, double peakDb = -3.0);
};

}  // namespace manna
