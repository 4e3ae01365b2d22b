#pragma once

namespace manna {

// A diatonic major or natural-minor scale on a tonic. Melodies and chords are written in
// scale degrees (0 = tonic, 7 = the tonic an octave up, negative below) and turned into MIDI
// notes here.
class Scale {
public:
    Scale(int tonicMidi, bool minor) : tonic_(tonicMidi), minor_(minor) {}

    int Tonic() const { return tonic_; }
    int Midi(int degree) const;
    // Whether `degree` belongs to the triad (or, with `seventh`, the seventh chord) built on
    // `chordRoot`.
    static bool IsChordTone(int degree, int chordRoot, bool seventh = false);
    // Position of `degree` within an octave, 0..6.
    static int Wrap(int degree) { return ((degree % 7) + 7) % 7; }

private:
    int tonic_;
    bool minor_;
};

}  // namespace manna
