#pragma once

#include "Envelope.h"
#include "Oscillator.h"

namespace manna {

class SampleBuffer;
struct Note;

// The sound of a pad: a few slightly detuned oscillators spread across the stereo field,
// softened by a low-pass filter whose cutoff can open with the envelope.
struct PadPatch {
    Waveform waveform = Waveform::Saw;
    int voices = 3;
    double detuneCents = 9.0;  // spread between the outermost voices
    double cutoff = 1400.0;    // Hz at rest
    double cutoffOpen = 0.0;   // Hz added at the envelope's peak
    double resonance = 0.8;
    double width = 0.6;  // stereo spread of the voices, 0..1
    Envelope envelope{0.6, 1.0, 0.8, 1.2};
    double gain = 1.0;

    static PadPatch Warm();   // slow, dark string-like pad
    static PadPatch Choir();  // softer triangle pad, airy
    static PadPatch Swell();  // brighter pad that opens as it swells (effects)
};

class PadInstrument {
public:
    explicit PadInstrument(PadPatch patch) : patch_(patch) {}

    void Play(SampleBuffer& out, const Note& note) const;

private:
    PadPatch patch_;
};

}  // namespace manna
