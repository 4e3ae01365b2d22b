/*
 * Turns a start, a MIDI pitch, a hold and a velocity into a Note and hands it to a voice or a pad,
 * which plays it into the caller's buffer.
 */
#include "EffectNotes.h"

#include "EffectMastering.h"
#include "Note.h"
#include "PadInstrument.h"

namespace manna {

namespace {

// Fields not set here, such as pan, keep Note's own defaults.
Note MakeNote(double start, double midi, double hold, double velocity) {
    Note note;
    note.start = start;
    note.hold = hold;
    note.frequency = MidiToFrequency(midi);
    note.velocity = velocity;
    return note;
}

}  // namespace

SampleBuffer EffectNotes::Mono() {
    return SampleBuffer(1, EffectMastering::kSampleRate);
}

void EffectNotes::Play(SampleBuffer& out, Voice voice, double start, double midi, double hold,
                       double velocity) {
    VoiceBank::Play(voice, out, MakeNote(start, midi, hold, velocity));
}

// One pad instance plays the whole chord; an empty list plays nothing.
void EffectNotes::Chord(SampleBuffer& out, const PadPatch& patch, double start, double hold,
                        const std::vector<double>& midis, double velocity) {
    const PadInstrument pad(patch);
    for (double midi : midis) {
        pad.Play(out, MakeNote(start, midi, hold, velocity));
    }
}

}  // namespace manna
