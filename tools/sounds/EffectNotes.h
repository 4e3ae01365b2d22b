#pragma once

#include <vector>

#include "SampleBuffer.h"
#include "VoiceBank.h"

namespace manna {

struct PadPatch;

// The note-level building blocks the sound effects share: an empty mono buffer at the
// effects' rate, one note of a voice, a pad chord.
class EffectNotes {
public:
    static SampleBuffer Mono();
    static void Play(SampleBuffer& out, Voice voice, double start, double midi, double hold,
                     double velocity);
    static void Chord(SampleBuffer& out, const PadPatch& patch, double start, double hold,
                      const std::vector<double>& midis, double velocity);
};

}  // namespace manna
