/*
 * Renders a pad note as several detuned oscillators, spread in pitch and across the stereo field,
 * then low-passed and shaped by an envelope. The presets only fill in a PadPatch; Play does the
 * work and adds its result to what the buffer already holds.
 */
#include "PadInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Biquad.h"
#include "Note.h"
#include "Rng.h"
#include "SampleBuffer.h"

namespace manna {

PadPatch PadPatch::Warm() {
    PadPatch p;
    p.waveform = Waveform::Saw;
    p.voices = 3;
    p.detuneCents = 10.0;
    p.cutoff = 900.0;
    p.cutoffOpen = 500.0;
    p.envelope = Envelope(0.9, 1.5, 0.85, 1.4);
    p.gain = 0.5;
    return p;
}

PadPatch PadPatch::Choir() {
    PadPatch p;
    p.waveform = Waveform::Triangle;
    p.voices = 4;
    p.detuneCents = 14.0;
    p.cutoff = 2200.0;
    p.cutoffOpen = 0.0;
    p.envelope = Envelope(1.2, 1.0, 0.9, 1.6);
    p.width = 0.8;
    p.gain = 0.7;
    return p;
}

PadPatch PadPatch::Swell() {
    PadPatch p;
    p.waveform = Waveform::Saw;
    p.voices = 3;
    p.detuneCents = 12.0;
    p.cutoff = 700.0;
    p.cutoffOpen = 2600.0;
    p.envelope = Envelope(0.35, 0.6, 0.6, 0.6);
    p.gain = 0.5;
    return p;
}

void PadInstrument::Play(SampleBuffer& out, const Note& note) const {
    const PadPatch& p = patch_;
    const double rate = out.SampleRate();
    const int voices = std::max(p.voices, 1);
    // Seeded from the note itself, so the same note starts with the same oscillator phases every
    // time.
    Rng rng(static_cast<std::uint64_t>(note.start * 1000003.0 + note.frequency * 15485863.0));
    std::vector<Oscillator> oscillators;
    std::vector<double> ratios;
    std::vector<SampleBuffer::Pan> pans;
    for (int v = 0; v < voices; ++v) {
        // Three voices get -1, 0 and 1. With detuneCents at 10 the outer two are 5 cents flat and
        // 5 cents sharp, so the field gives the full distance between them. A lone voice would
        // divide by zero, hence its 0.
        const double spread = voices == 1 ? 0.0 : 2.0 * v / (voices - 1) - 1.0;  // -1..1
        ratios.push_back(std::pow(2.0, spread * p.detuneCents / 2.0 / 1200.0));
        oscillators.emplace_back(p.waveform, rate, rng.Uniform());
        pans.push_back(out.PanGains(std::clamp(note.pan + spread * p.width, -1.0, 1.0)));
    }
    // One filter per side, so the spread voices stay spread after filtering.
    Biquad left(Biquad::Kind::LowPass, rate, p.cutoff, p.resonance);
    Biquad right(Biquad::Kind::LowPass, rate, p.cutoff, p.resonance);
    const std::size_t first = out.FrameAt(note.start);
    const std::size_t count = out.FrameAt(p.envelope.Length(note.hold));
    out.Grow(first + count);
    // Voices with unrelated phases add in power, so the square root keeps the loudness about even
    // however many there are.
    const double norm = note.velocity * p.gain / std::sqrt(static_cast<double>(voices));
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double level = p.envelope.Level(t, note.hold);
        // Moving the cutoff once in 32 samples saves filter work. The warm pad opens from 900 Hz
        // to 1400 Hz at level 1.
        if (p.cutoffOpen > 0.0 && i % 32 == 0) {
            const double cutoff = p.cutoff + p.cutoffOpen * level;
            left.SetCutoff(cutoff);
            right.SetCutoff(cutoff);
        }
        double l = 0.0;
        double r = 0.0;
        for (int v = 0; v < voices; ++v) {
            const double s = oscillators[static_cast<std::size_t>(v)].Next(
                note.frequency * ratios[static_cast<std::size_t>(v)]);
            l += s * pans[static_cast<std::size_t>(v)].left;
            r += s * pans[static_cast<std::size_t>(v)].right;
        }
        const double gain = level * norm;
        out.AddStereo(first + i, left.Process(l) * gain, right.Process(r) * gain);
    }
}

}  // namespace manna
