/*
 * Each function takes an empty mono buffer, layers notes, sweeps and percussion at hand-set times
 * in seconds, and ends with EffectMastering::Finish. That call has to stay last, because it trims
 * the tail, sets the peak and fades the ends of whatever is there. Velocities therefore shape the
 * balance between layers, while the final level comes from Finish. Random parts start from fixed
 * seeds, so adding or removing a draw changes the later draws from the same generator.
 */
#include "FaithSounds.h"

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

SampleBuffer FaithSounds::Tap() {
    SampleBuffer out = EffectNotes::Mono();
    Percussion kit(2101);
    kit.Tick(out, 0.0, 0.7, 1100.0);
    EffectNotes::Play(out, Voice::Kalimba, 0.0, 84, 0.05, 0.35);  // C6
    // The peak goes to -6 dBFS, 3 dB below the default, so this frequent sound sits under the
    // others.
    EffectMastering::Finish(out, 0.08, 0.3, -6.0);
    return out;
}

SampleBuffer FaithSounds::PopFly() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Whoosh(out, 0.0, 0.32, 700.0, 5200.0, 0.5, 2201, 1.3, 0.65);
    // The note starts at 0.28 s, shortly before the 0.32 s sweep is over, so the two join without
    // a gap.
    EffectNotes::Play(out, Voice::Glass, 0.28, 96, 0.1, 0.35);  // the pop arrives: C7
    EffectMastering::Finish(out, 0.25, 0.45, -4.0);
    return out;
}

SampleBuffer FaithSounds::BoxOpen() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Glide(out, 0.0, 0.09, 280.0, 720.0, 0.6, 0.07);  // the lid pops
    EffectNotes::Chord(out, PadPatch::Swell(), 0.06, 0.6, {65, 69, 72, 77}, 0.35);
    const std::vector<double> rise = {77, 81, 84, 89, 93};  // F major up to A6
    // Starts run from 0.06 to 0.26 s in steps of 0.05; the top note is held 0.5 s instead of 0.1
    // so the run comes to rest on it.
    for (std::size_t i = 0; i < rise.size(); ++i) {
        EffectNotes::Play(out, Voice::Bell, 0.06 + 0.05 * static_cast<double>(i), rise[i],
                          i + 1 == rise.size() ? 0.5 : 0.1, 0.5);
    }
    // Glints from the F major pentatonic, thinning out.
    const std::vector<double> glints = {89, 91, 93, 96, 98, 101};
    Rng rng(2301);
    for (int i = 0; i < 8; ++i) {
        // The 6 is tied to the six entries of glints; change both together.
        const double midi = glints[static_cast<std::size_t>(rng.Range(0, 6))];
        EffectNotes::Play(out, Voice::Glass, 0.3 + 0.08 * i + rng.Uniform(0.0, 0.03), midi, 0.08,
                          0.3 * (1.0 - i / 10.0));
    }
    EffectMastering::Finish(out, 0.32, 0.6);
    return out;
}

SampleBuffer FaithSounds::CardGot() {
    SampleBuffer out = EffectNotes::Mono();
    // A shimmer that swells into an F major ninth chord, a glass arpeggio rising through it.
    EffectNotes::Chord(out, PadPatch::Swell(), 0.0, 0.9, {53, 65, 69, 72, 79}, 0.45);
    SweepSynth::Whoosh(out, 0.0, 0.45, 2000.0, 8000.0, 0.2, 2401, 2.0, 0.6);
    const std::vector<double> arpeggio = {77, 81, 84, 89, 91, 96};
    // Six notes start between 0.05 and 0.40 s, inside the 0.9 s the chord is held.
    for (std::size_t i = 0; i < arpeggio.size(); ++i) {
        EffectNotes::Play(out, Voice::Glass, 0.05 + 0.07 * static_cast<double>(i), arpeggio[i],
                          0.15, 0.45);
    }
    // Same pitch and start as the first arpeggio note, but held a full second to carry the sound
    // under the run.
    EffectNotes::Play(out, Voice::Bell, 0.05, 77, 1.0, 0.35);
    EffectMastering::Finish(out, 0.4, 0.7);
    return out;
}

SampleBuffer FaithSounds::PopClick() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Glide(out, 0.0, 0.07, 380.0, 1300.0, 0.8, 0.045);
    EffectNotes::Play(out, Voice::Glass, 0.02, 101, 0.04, 0.2);  // F7, a glint
    EffectMastering::Finish(out, 0.1, 0.3, -4.0);
    return out;
}

SampleBuffer FaithSounds::TreeClick() {
    SampleBuffer out = EffectNotes::Mono();
    // Leaves: a handful of short, bright noise grains; under them a soft knock on wood.
    Rng rng(2601);
    for (int i = 0; i < 7; ++i) {
        // The jitter of up to 0.012 s is less than the 0.015 s spacing, so the grains keep their
        // order. The factor 1 - i / 9 falls to a third at the last grain and does not reach zero.
        const double t = 0.015 * i + rng.Uniform(0.0, 0.012);
        SweepSynth::Whoosh(out, t, 0.06, rng.Uniform(2500.0, 3500.0), rng.Uniform(4000.0, 6000.0),
                           0.25 * (1.0 - i / 9.0), rng.NextU64(), 2.0, 0.3);
    }
    Percussion kit(2602);
    kit.Tick(out, 0.0, 0.6, 520.0);
    EffectMastering::Finish(out, 0.12, 0.35, -4.0);
    return out;
}

SampleBuffer FaithSounds::TreeLevelUp() {
    SampleBuffer out = EffectNotes::Mono();
    // Growth: a harp climbing two octaves of F major over a swelling choir, then a bell.
    const std::vector<double> gliss = {53, 55, 57, 58, 60, 62, 64, 65, 67, 69, 70, 72, 74, 76, 77};
    // The fifteenth note starts at 0.63 s with velocity 0.78. One more step would fall at 0.675 s,
    // which is why the chord, the bells and the kick come in at 0.68; changing the spacing or the
    // note count means moving them too.
    for (std::size_t i = 0; i < gliss.size(); ++i) {
        EffectNotes::Play(out, Voice::Harp, 0.045 * static_cast<double>(i), gliss[i],
                          i + 1 == gliss.size() ? 1.0 : 0.4, 0.5 + 0.02 * static_cast<double>(i));
    }
    EffectNotes::Chord(out, PadPatch::Choir(), 0.0, 1.2, {53, 60, 65, 69}, 0.5);
    EffectNotes::Chord(out, PadPatch::Swell(), 0.68, 0.8, {65, 69, 72, 77}, 0.35);
    for (double midi : {77.0, 81.0, 84.0, 89.0}) {
        EffectNotes::Play(out, Voice::Bell, 0.68, midi, 0.9, 0.3);
    }
    Percussion kit(2701);
    kit.Kick(out, 0.68, 0.35);
    EffectMastering::Finish(out, 0.4, 0.75);
    return out;
}

SampleBuffer FaithSounds::CardCollect() {
    SampleBuffer out = EffectNotes::Mono();
    SweepSynth::Whoosh(out, 0.0, 0.5, 4200.0, 800.0, 0.4, 2801, 1.2, 0.35);
    // Both notes land just before the 0.5 s sweep ends, marking the arrival.
    EffectNotes::Play(out, Voice::Bell, 0.46, 77, 0.3, 0.6);      // F5: stored away
    EffectNotes::Play(out, Voice::Kalimba, 0.46, 89, 0.2, 0.35);  // F6
    EffectMastering::Finish(out, 0.25, 0.5);
    return out;
}

}  // namespace manna
