#pragma once

#include <cstdint>
#include <vector>

#include "VoiceBank.h"

namespace manna {

// What a music loop is made of: its key, tempo, length and chords, which instruments carry
// the tune and the broken chords, and how busy the rhythm section is.
struct MusicStyle {
    std::uint64_t seed = 1;
    double tempo = 80.0;  // beats per minute, 4/4 time
    int bars = 16;        // a whole number of 4-bar phrases
    int tonic = 60;       // MIDI note of the key's tonic (60 = middle C)
    bool minor = false;
    // Scale degree of each bar's chord root (0 = I); repeats over the loop.
    std::vector<int> progression = {0, 5, 3, 4};
    bool sevenths = false;  // colour the chords with their sevenths
    Voice lead = Voice::Flute;
    Voice arpeggio = Voice::Harp;
    bool choirPad = false;  // a softer, airier pad than the warm default
    // 0 = shaker and a soft heartbeat kick, 1 = adds a brushed backbeat, 2 = a lively kit.
    int drive = 0;
    bool sparkles = true;  // high glass notes at the start of phrases
    double reverb = 0.9;   // amount of room
};

}  // namespace manna
