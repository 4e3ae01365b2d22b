#pragma once

#include "Envelope.h"

namespace manna {

class SampleBuffer;
struct Note;

// The sound of a two-operator FM voice: a sine carrier whose phase is bent by a sine
// modulator. Bright at the attack and mellow as the modulation index decays, it covers bells,
// mallets, electric piano, soft flutes and brass.
struct FmPatch {
    double ratio = 1.0;              // modulator frequency / carrier frequency
    double index = 1.0;              // modulation index at the attack
    double indexEnd = 0.0;           // ... and after it has decayed
    double indexDecay = 0.3;         // seconds for the index to fall most of the way
    bool indexFollowsLevel = false;  // the index rises and falls with the envelope (brass)
    Envelope envelope{0.005, 0.8, 0.0, 0.2};
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    double vibratoDelay = 0.2;  // seconds before the vibrato has fully come in
    double detuneCents = 0.0;   // a second carrier this far sharp, for a chorus; 0 none
    double lowPass = 0.0;       // cutoff in Hz; 0 leaves the voice unfiltered
    double breath = 0.0;        // level of band-passed noise following the envelope (flute)
    double gain = 1.0;

    static FmPatch Bell();
    static FmPatch Glass();   // higher, glassier bell for sparkles
    static FmPatch Mallet();  // marimba-like wooden bar
    static FmPatch Kalimba();
    static FmPatch EPiano();
    static FmPatch Flute();
    static FmPatch Brass();
    static FmPatch SoftBass();
};

class FmInstrument {
public:
    explicit FmInstrument(FmPatch patch) : patch_(patch) {}

    void Play(SampleBuffer& out, const Note& note) const;
    const FmPatch& Patch() const { return patch_; }

private:
    FmPatch patch_;
};

}  // namespace manna
