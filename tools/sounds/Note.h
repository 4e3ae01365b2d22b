#pragma once

namespace manna {

// One note for an instrument: when it starts and how long it is held (seconds), its pitch,
// its loudness and its place in the stereo field.
struct Note {
    double start = 0.0;
    double hold = 0.25;
    double frequency = 440.0;
    double velocity = 0.8;  // 0..1
    double pan = 0.0;       // -1 left .. 1 right
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend it.
double MidiToFrequency(double midi);

}  // namespace manna
