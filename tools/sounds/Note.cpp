/*
 * Turns MIDI note numbers into hertz, doubling every twelve semitones.
 */
#include "Note.h"

#include <cmath>

namespace manna {

double MidiToFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace manna
