#include "EffectSounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "EffectMastering.h"
#include "EffectNotes.h"
#include "Note.h"
#include "PadInstrument.h"
#include "Percussion.h"
#include "Rng.h"
#include "SweepSynth.h"
#include "VoiceBank.h"

namespace manna {
namespace {

// Notes one after another, `gap` seconds apart, each held `hold` (the last `lastHold`).
void Run(SampleBuffer& out, Voice voice, double start, const std::vector<double>& midis, double gap,
         double hold, double lastHold, double velocity) {
    for (std::size_t i = 0; i < midis.size(); ++i) {
        const bool last = i + 1 == midis.size();
        EffectNotes::Play(out, voice, start + gap * static_cast<double>(i), midis[i],
                          last ? lastHold : hold, velocity);
    }
}

// Random high glass pings from a pentatonic set, thinning out over `length` seconds.
void Sparkle(SampleBuffer& out, double start, double length, int count, double velocity,
             std::uint64_t seed, int lowMidi = 88) {
    static const int kPentatonic[] = {0, 2, 4, 7, 9};
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        const double t = start + length * x * x + rng.Uniform(0.0, 0.02);
        const int midi = lowMidi + 12 * rng.Range(0, 2) + kPentatonic[rng.Range(0, 5)];
        EffectNotes::Play(out, Voice::Glass, t, midi, 0.08, velocity * (1.0 - 0.6 * x));
    }
}

}  // namespace

SampleBuffer EffectSounds::Click() {
    SampleBuffer out = EffectNotes::Mono();
    Percussion kit(101);
    kit.Tick(out, 0.0, 0.9, 1500.0);
    EffectNotes::Play(out, Voice::Mallet, 0.0, 91, 0.03, 0.25);  // a hint of pitch on top
    EffectMastering::Finish(out, 0.0, 0.0, -6.0);
    return out;
}

SampleBuffer EffectSounds::DialogIn() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Whoosh(out, 0.0, 0.26, 450.0, 3200.0, 0.5, 201, 1.1, 0.7);
    EffectNotes::Play(out, Voice::Mallet, 0.14, 84, 0.08, 0.45);  // C6
    EffectNotes::Play(out, Voice::Mallet, 0.2, 91, 0.15, 0.5);    // G6
    EffectMastering::Finish(out, 0.22, 0.4);
    return out;
}

SampleBuffer EffectSounds::Right() {
    SampleBuffer out = EffectNotes::Mono();
    // C major, upwards: C5 E5 G5 C6, electric piano doubled by a soft bell.
    const std::vector<double> notes = {72, 76, 79, 84};
    Run(out, Voice::EPiano, 0.0, notes, 0.075, 0.25, 0.6, 0.8);
    Run(out, Voice::Bell, 0.0, notes, 0.075, 0.2, 0.4, 0.3);
    EffectNotes::Play(out, Voice::Glass, 0.225, 96, 0.2, 0.22);  // C7 shimmer over the top
    EffectMastering::Finish(out, 0.3, 0.55);
    return out;
}

SampleBuffer EffectSounds::Wrong() {
    SampleBuffer out = EffectNotes::Mono();
    // A falling fourth, low and muted: A3 then E3.
    EffectNotes::Play(out, Voice::Bass, 0.0, 57, 0.14, 0.9);
    EffectNotes::Play(out, Voice::Bass, 0.17, 52, 0.3, 0.9);
    EffectNotes::Play(out, Voice::Mallet, 0.0, 57, 0.1, 0.35);
    EffectNotes::Play(out, Voice::Mallet, 0.17, 52, 0.2, 0.35);
    EffectMastering::Finish(out, 0.15, 0.4, -4.0);
    return out;
}

SampleBuffer EffectSounds::Account() {
    SampleBuffer out = EffectNotes::Mono();
    // Ta-ta-ta-taa: G4 C5 E5 G5 in brass, landing on a C major chord with bells above.
    Run(out, Voice::Brass, 0.0, {67, 72, 76}, 0.13, 0.1, 0.1, 0.75);
    EffectNotes::Play(out, Voice::Brass, 0.39, 79, 0.75, 0.85);
    EffectNotes::Play(out, Voice::Brass, 0.39, 72, 0.75, 0.55);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.39, 0.7, {60, 64, 67, 72}, 0.45);
    Run(out, Voice::Bell, 0.45, {84, 88, 91, 96}, 0.07, 0.2, 0.6, 0.35);
    Percussion kit(401);
    kit.Kick(out, 0.39, 0.5);
    Sparkle(out, 0.55, 0.8, 8, 0.25, 402);
    EffectMastering::Finish(out, 0.35, 0.65);
    return out;
}

SampleBuffer EffectSounds::Diamond() {
    SampleBuffer out = EffectNotes::Mono();
    Run(out, Voice::Glass, 0.0, {88, 95, 100}, 0.05, 0.1, 0.3, 0.7);  // E6 B6 E7
    Sparkle(out, 0.1, 0.45, 7, 0.4, 501, 93);
    EffectMastering::Finish(out, 0.35, 0.55);
    return out;
}

SampleBuffer EffectSounds::CardOpen() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Whoosh(out, 0.0, 0.18, 900.0, 4200.0, 0.55, 601, 1.0, 0.6);
    EffectNotes::Play(out, Voice::Kalimba, 0.11, 88, 0.12, 0.45);  // E6
    EffectMastering::Finish(out, 0.18, 0.35);
    return out;
}

SampleBuffer EffectSounds::CardClose() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Whoosh(out, 0.0, 0.16, 3600.0, 700.0, 0.55, 701, 1.0, 0.4);
    Percussion kit(702);
    kit.Tick(out, 0.14, 0.55, 620.0);                            // the card settles
    EffectNotes::Play(out, Voice::Kalimba, 0.14, 79, 0.1, 0.3);  // G5
    EffectMastering::Finish(out, 0.15, 0.35);
    return out;
}

SampleBuffer EffectSounds::ReceiveReward() {
    SampleBuffer out = EffectNotes::Mono();
    EffectNotes::Chord(out, PadPatch::Swell(), 0.0, 0.7, {67, 72, 76}, 0.35);
    Run(out, Voice::Bell, 0.02, {84, 88, 91, 96, 100}, 0.045, 0.12, 0.5, 0.55);
    Sparkle(out, 0.2, 0.7, 10, 0.35, 801);
    EffectMastering::Finish(out, 0.3, 0.6);
    return out;
}

SampleBuffer EffectSounds::Wheel() {
    SampleBuffer out = EffectNotes::Mono();
    Percussion kit(901);
    Rng rng(902);
    // The wheel turns with an ease-out-quint curve, p(t) = 1 - (1 - t/T)^5, about seventeen
    // turns of six segments, and comes to rest with the pointer in the middle of a segment;
    // one tick per segment boundary passed. The last boundaries are passed well before the
    // end (the wheel creeps through its final segment). Where ticks would come faster than a
    // ratchet can speak they merge into a steady rattle.
    const int segments = 17 * 6;
    double lastTick = -1.0;
    for (int k = 1; k <= segments; ++k) {
        const double p = static_cast<double>(k) / (segments + 0.5);
        const double t = kWheelSpin * (1.0 - std::pow(1.0 - p, 0.2));
        if (t - lastTick < 0.036) {
            continue;
        }
        lastTick = t;
        kit.Tick(out, t, 0.5 + rng.Uniform(-0.05, 0.05), 2100.0 + rng.Uniform(-60.0, 60.0));
    }
    EffectMastering::Finish(out, 0.12, 0.3, -5.0);
    return out;
}

SampleBuffer EffectSounds::WheelReward() {
    SampleBuffer out = EffectNotes::Mono();
    // G major: G5 B5 D6 G6, mallet and bell, then a sustained chord and sparkles.
    Run(out, Voice::Mallet, 0.0, {79, 83, 86, 91}, 0.07, 0.1, 0.4, 0.75);
    Run(out, Voice::Bell, 0.0, {79, 83, 86, 91}, 0.07, 0.1, 0.5, 0.35);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.21, 0.6, {67, 71, 74, 79}, 0.35);
    Percussion kit(1001);
    kit.Clap(out, 0.21, 0.3);
    Sparkle(out, 0.3, 0.6, 8, 0.3, 1002, 91);
    EffectMastering::Finish(out, 0.3, 0.6);
    return out;
}

SampleBuffer EffectSounds::InfiniteRight() {
    SampleBuffer out = EffectNotes::Mono();
    // Up a fourth, E5 to A5, in bell with electric piano an octave above.
    EffectNotes::Play(out, Voice::Bell, 0.0, 76, 0.08, 0.7);
    EffectNotes::Play(out, Voice::Bell, 0.07, 81, 0.2, 0.8);
    EffectNotes::Play(out, Voice::EPiano, 0.0, 88, 0.08, 0.3);
    EffectNotes::Play(out, Voice::EPiano, 0.07, 93, 0.15, 0.35);
    EffectMastering::Finish(out, 0.2, 0.4);
    return out;
}

SampleBuffer EffectSounds::InfiniteWrong() {
    SampleBuffer out = EffectNotes::Mono();
    EffectNotes::Play(out, Voice::Bass, 0.0, 55, 0.08, 0.9);   // G3
    EffectNotes::Play(out, Voice::Bass, 0.09, 50, 0.16, 0.9);  // D3
    EffectNotes::Play(out, Voice::Mallet, 0.09, 50, 0.1, 0.3);
    EffectMastering::Finish(out, 0.1, 0.3, -4.0);
    return out;
}

SampleBuffer EffectSounds::InfiniteAddLife() {
    SampleBuffer out = EffectNotes::Mono();
    EffectNotes::Chord(out, PadPatch::Swell(), 0.0, 0.4, {72, 76, 79}, 0.3);
    Run(out, Voice::Kalimba, 0.0, {72, 76, 79, 84, 88, 91}, 0.045, 0.1, 0.45, 0.7);
    SweepSynth::Glide(out, 0.0, 0.3, 400.0, 900.0, 0.25, 0.25);
    Sparkle(out, 0.25, 0.4, 5, 0.3, 1301, 96);
    EffectMastering::Finish(out, 0.3, 0.55);
    return out;
}

SampleBuffer EffectSounds::InfiniteOver() {
    SampleBuffer out = EffectNotes::Mono();
    // A minor, falling gently: E5 C5 A4, then a soft low A minor chord.
    Run(out, Voice::EPiano, 0.0, {76, 72, 69}, 0.28, 0.25, 0.9, 0.7);
    EffectNotes::Chord(out, PadPatch::Warm(), 0.56, 0.7, {57, 60, 64}, 0.55);
    EffectNotes::Play(out, Voice::Bass, 0.56, 45, 0.7, 0.6);
    EffectMastering::Finish(out, 0.35, 0.65);
    return out;
}

SampleBuffer EffectSounds::InfiniteHigh() {
    SampleBuffer out = EffectNotes::Mono();
    // D major rising in brass to a held high D, with bells and sparkles around it.
    Run(out, Voice::Brass, 0.0, {62, 66, 69, 74}, 0.1, 0.08, 0.08, 0.7);
    EffectNotes::Play(out, Voice::Brass, 0.4, 78, 0.8, 0.85);
    EffectNotes::Play(out, Voice::Brass, 0.4, 74, 0.8, 0.55);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.4, 0.8, {62, 66, 69, 74}, 0.45);
    Run(out, Voice::Bell, 0.4, {86, 90, 93, 98}, 0.06, 0.2, 0.6, 0.35);
    Percussion kit(1501);
    kit.Kick(out, 0.4, 0.5);
    kit.Clap(out, 0.4, 0.35);
    Sparkle(out, 0.5, 1.0, 12, 0.3, 1502, 90);
    EffectMastering::Finish(out, 0.35, 0.65);
    return out;
}

SampleBuffer EffectSounds::TreasureBox() {
    SampleBuffer out = EffectNotes::Mono();
    Percussion kit(1601);
    kit.Kick(out, 0.0, 0.6);         // the lid's weight
    kit.Tick(out, 0.0, 0.5, 380.0);  // ... on wood
    SweepSynth::Whoosh(out, 0.05, 0.25, 600.0, 3000.0, 0.3, 1602, 1.5, 0.8);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.15, 0.6, {65, 69, 72}, 0.35);  // F major
    Run(out, Voice::Bell, 0.15, {77, 81, 84, 89}, 0.05, 0.12, 0.5, 0.5);
    Sparkle(out, 0.25, 0.8, 12, 0.35, 1603, 89);
    EffectMastering::Finish(out, 0.3, 0.6);
    return out;
}

SampleBuffer EffectSounds::PuzzleSuccess() {
    SampleBuffer out = EffectNotes::Mono();
    // A harp sweeping up two octaves of C major, then the chord in bells.
    std::vector<double> gliss;
    for (int d : {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84}) {
        gliss.push_back(d);
    }
    Run(out, Voice::Harp, 0.0, gliss, 0.028, 0.3, 0.8, 0.6);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.42, 0.9, {60, 64, 67, 72}, 0.4);
    for (double midi : {72.0, 76.0, 79.0, 84.0}) {
        EffectNotes::Play(out, Voice::Bell, 0.42, midi, 0.8, 0.35);
    }
    Sparkle(out, 0.5, 0.9, 10, 0.3, 1701);
    EffectMastering::Finish(out, 0.4, 0.7);
    return out;
}

}  // namespace manna
