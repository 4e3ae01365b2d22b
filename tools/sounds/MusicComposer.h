#pragma once

#include <vector>

#include "MusicStyle.h"
#include "Rng.h"
#include "Scale.h"

namespace manna {

class SampleBuffer;

// Writes and renders one music loop from a style: a pad on the chords, broken chords, a bass
// line, soft percussion, a seeded melody built from repeated phrases, and a room around them.
// The loop is rendered circularly (what rings over its end sounds at its start), so it
// repeats without a seam; the first and last milliseconds are faded so it also starts and
// stops cleanly when played once.
class MusicComposer {
public:
    static constexpr int kSampleRate = 44100;

    explicit MusicComposer(MusicStyle style);

    // The loop: stereo, kSampleRate, exactly `bars` bars, peak at about -3 dBFS.
    SampleBuffer Compose();
    double LoopSeconds() const { return style_.bars * 4 * beat_; }

private:
    struct MelodyNote {
        int step;    // eighth notes from the start of the loop
        int length;  // eighth notes
        int degree;  // scale degree in the lead's octave
    };
    enum class Ending { Open, Home, Breath };

    std::vector<MelodyNote> ComposeMelody();
    void ComposePhrase(std::uint64_t seed, const std::vector<std::vector<int>>& rhythm,
                       int firstBar, int lift, Ending ending, std::vector<MelodyNote>& out);
    std::vector<std::vector<int>> Rhythm(Rng& rng) const;
    int NearestChordTone(int from, int chord, Rng& rng) const;
    // MIDI notes of each bar's pad chord, voiced to move as little as possible.
    std::vector<std::vector<int>> PadVoicings() const;

    void RenderPad(SampleBuffer& out);
    void RenderArpeggio(SampleBuffer& out);
    void RenderBass(SampleBuffer& out);
    void RenderDrums(SampleBuffer& out);
    void RenderLead(SampleBuffer& out);
    void RenderSparkles(SampleBuffer& out);

    int ChordAt(int bar) const;
    double Eighth() const { return beat_ / 2.0; }
    double Bar() const { return beat_ * 4.0; }
    // A few milliseconds of timing drift, like a player.
    double Jitter() { return rng_.Uniform(-0.004, 0.004); }

    MusicStyle style_;
    Scale scale_;
    Rng rng_;
    double beat_;
    static constexpr int kLow = -2;  // melody range in degrees around the lead's tonic
    static constexpr int kHigh = 9;
};

}  // namespace manna
