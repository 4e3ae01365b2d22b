/*
 * Renders a note by FM: a modulator sine at `ratio` times the pitch shifts the phase of a carrier
 * sine, and a larger index gives a brighter tone. The patch functions only fill in numbers, which
 * Play reads for each sample to set level, pitch bend and index before it adds breath, filters and
 * mixes into the buffer. Oscillator and filter state is local to Play, so one note does not
 * disturb another.
 */
#include "FmInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "Biquad.h"
#include "Note.h"
#include "Rng.h"
#include "SampleBuffer.h"

namespace manna {

// The fractional ratio puts sidebands off the harmonic series, which gives the metallic ring. With
// sustain 0 the note dies away even while held.
FmPatch FmPatch::Bell() {
    FmPatch p;
    p.ratio = 3.5;
    p.index = 2.2;
    p.indexEnd = 0.15;
    p.indexDecay = 0.5;
    p.envelope = Envelope(0.002, 1.6, 0.0, 0.6);
    p.lowPass = 9000.0;
    p.gain = 1.0;
    return p;
}

FmPatch FmPatch::Glass() {
    FmPatch p;
    p.ratio = 5.19;
    p.index = 1.4;
    p.indexEnd = 0.1;
    p.indexDecay = 0.15;
    p.envelope = Envelope(0.002, 0.7, 0.0, 0.3);
    p.lowPass = 12000.0;
    p.gain = 0.7;
    return p;
}

// The index falls towards 0 with a time constant of 0.04 s, so a bright knock soon turns into a
// nearly pure sine.
FmPatch FmPatch::Mallet() {
    FmPatch p;
    p.ratio = 4.0;
    p.index = 1.8;
    p.indexEnd = 0.0;
    p.indexDecay = 0.04;
    p.envelope = Envelope(0.002, 0.55, 0.0, 0.15);
    p.lowPass = 6000.0;
    return p;
}

FmPatch FmPatch::Kalimba() {
    FmPatch p;
    p.ratio = 6.0;
    p.index = 1.1;
    p.indexEnd = 0.05;
    p.indexDecay = 0.03;
    p.envelope = Envelope(0.002, 0.9, 0.0, 0.25);
    p.lowPass = 7000.0;
    p.gain = 1.4;
    return p;
}

FmPatch FmPatch::EPiano() {
    FmPatch p;
    p.ratio = 1.0;
    p.index = 1.6;
    p.indexEnd = 0.25;
    p.indexDecay = 0.35;
    p.envelope = Envelope(0.003, 1.8, 0.15, 0.35);
    p.detuneCents = 4.0;
    p.lowPass = 5000.0;
    p.gain = 1.4;
    return p;
}

FmPatch FmPatch::Flute() {
    FmPatch p;
    p.ratio = 1.0;
    p.index = 0.45;
    p.indexEnd = 0.3;
    p.indexDecay = 0.2;
    p.envelope = Envelope(0.06, 0.3, 0.75, 0.25);
    p.vibratoRate = 5.0;
    p.vibratoDepth = 0.12;
    p.vibratoDelay = 0.35;
    p.lowPass = 4500.0;
    p.breath = 0.06;
    p.gain = 0.6;
    return p;
}

// With indexFollowsLevel set, Play ignores indexEnd and indexDecay: the tone brightens as the
// attack rises and dulls as the note fades.
FmPatch FmPatch::Brass() {
    FmPatch p;
    p.ratio = 1.0;
    p.index = 2.6;
    p.indexFollowsLevel = true;
    p.envelope = Envelope(0.05, 0.4, 0.7, 0.25);
    p.vibratoRate = 5.5;
    p.vibratoDepth = 0.08;
    p.vibratoDelay = 0.3;
    p.detuneCents = 6.0;
    p.lowPass = 3500.0;
    return p;
}

FmPatch FmPatch::SoftBass() {
    FmPatch p;
    p.ratio = 1.0;
    p.index = 0.9;
    p.indexEnd = 0.2;
    p.indexDecay = 0.15;
    p.envelope = Envelope(0.006, 0.8, 0.55, 0.2);
    p.lowPass = 900.0;
    return p;
}

void FmInstrument::Play(SampleBuffer& out, const Note& note) const {
    const FmPatch& p = patch_;
    const double rate = out.SampleRate();
    const std::size_t first = out.FrameAt(note.start);
    // For the Bell patch held 0.1 s this is min(0.1 + 0.6, 0.002 + 3.2) = 0.7 s.
    const std::size_t count = out.FrameAt(p.envelope.Length(note.hold));
    const double twoPi = 2.0 * std::numbers::pi;
    // A frequency ratio: 4 cents give about 1.0023, so at 440 Hz the two carriers beat about once
    // a second.
    const double detune = std::pow(2.0, p.detuneCents / 1200.0);
    std::optional<Biquad> tone;
    if (p.lowPass > 0.0) {
        tone.emplace(Biquad::Kind::LowPass, rate, p.lowPass);
    }
    // The breath noise is seeded by the note itself, so every run gives the same sound.
    Rng rng(static_cast<std::uint64_t>(note.start * 1000003.0 + note.frequency * 7919.0));
    Biquad breathBand(Biquad::Kind::BandPass, rate, note.frequency * 2.0, 1.2);
    out.Grow(first + count);
    const SampleBuffer::Pan pan = out.PanGains(note.pan);
    // FM sidebands reach about f + (index + 1) × modulator; above 16 kHz they would fold back
    // as harsh aliases, so high notes get less modulation.
    const double modulatorHz = note.frequency * p.ratio;
    // For Glass at 2093 Hz the modulator runs at about 10863 Hz and the limit is 13907 / 10863 -
    // 1, about 0.28, well under the patch's 1.4. The floor of 0 leaves a plain sine for still
    // higher notes.
    const double maxIndex = std::max(0.0, (16000.0 - note.frequency) / modulatorHz - 1.0);
    double carrier = 0.0;
    // A quarter cycle ahead, so the pair does not start in step. The envelope is zero at the first
    // sample, so this offset causes no click.
    double carrier2 = 0.25;
    double modulator = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double level = p.envelope.Level(t, note.hold);
        double bend = 1.0;
        if (p.vibratoDepth > 0.0) {
            const double fadeIn = std::min(1.0, t / std::max(p.vibratoDelay, 1e-3));
            // Depth is in semitones: 0.12 bends 440 Hz by about 3 Hz either way once faded in.
            bend =
                std::pow(2.0, p.vibratoDepth * fadeIn * std::sin(twoPi * p.vibratoRate * t) / 12.0);
        }
        const double f = note.frequency * bend;
        // After one indexDecay about 37 % of the span is left: Bell goes from 2.2 to about 0.90 at
        // 0.5 s.
        double index = p.indexEnd + (p.index - p.indexEnd) * std::exp(-t / p.indexDecay);
        if (p.indexFollowsLevel) {
            index = p.index * level;
        }
        index *= 0.6 + 0.4 * note.velocity;  // softer notes are darker
        index = std::min(index, maxIndex);
        const double mod = index * std::sin(twoPi * modulator);
        double value = std::sin(twoPi * carrier + mod);
        if (p.detuneCents != 0.0) {
            value = 0.5 * (value + std::sin(twoPi * carrier2 + mod));
            carrier2 += f * detune / rate;
            if (carrier2 >= 1.0) {
                carrier2 -= 1.0;
            }
        }
        // Phases count cycles, not radians. One subtraction is enough to wrap them while the
        // frequency stays below the sample rate.
        carrier += f / rate;
        if (carrier >= 1.0) {
            carrier -= 1.0;
        }
        modulator += f * p.ratio / rate;
        if (modulator >= 1.0) {
            modulator -= 1.0;
        }
        if (p.breath > 0.0) {
            value += p.breath * breathBand.Process(rng.Noise()) * 4.0;
        }
        if (tone) {
            value = tone->Process(value);
        }
        // The level is applied after the filter, so filter ringing fades with the note too.
        out.Add(first + i, value * level * note.velocity * p.gain, pan);
    }
}

}  // namespace manna
