/*
 * Turns a MusicStyle into a finished stereo loop. Compose reseeds the generator, runs the stem
 * renderers one by one into separate buffers, and mixes each into a dry bus and two effect sends.
 * The pitched parts take their chords from ChordAt, so they agree on the harmony of a bar. All the
 * renderers but the pad draw from the shared rng_, so the order of the stems and the number of
 * draws in each decide what the later ones play. The tune is written as eighth-note steps and
 * scale degrees, and becomes seconds and hertz only in RenderLead.
 */
#include "MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "FeedbackDelay.h"
#include "Note.h"
#include "PadInstrument.h"
#include "Percussion.h"
#include "Reverb.h"
#include "SampleBuffer.h"

namespace manna {
namespace {

// Bar rhythms in eighth notes (a bar is 8); a negative length is a rest.
const std::vector<std::vector<int>> kCalmRhythms = {
    {4, 4},       {2, 2, 4}, {3, 1, 4},  {4, 2, 2},    {6, 2},
    {2, 2, 2, 2}, {2, 4, 2}, {-2, 2, 4}, {3, 1, 2, 2}, {8},
};
// The lengths of a row, rests counted as positive, must add up to 8: {-1, 1, 2, 2, 2} gives
// 1+1+2+2+2. ComposePhrase places notes by the running sum, so a longer row would spill into the
// next bar.
const std::vector<std::vector<int>> kLivelyRhythms = {
    {2, 2, 2, 2},    {1, 1, 2, 2, 2}, {3, 1, 2, 2},     {2, 1, 1, 2, 2},
    {2, 2, 1, 1, 2}, {3, 3, 2},       {-1, 1, 2, 2, 2}, {1, 1, 1, 1, 4},
};

// Phrase plans by number of 4-bar phrases: which motif (0 = A, 1 = B) and how it ends.
struct PlanStep {
    int motif;
    int ending;  // 0 open, 1 home, 2 breath (the loop's last phrase)
};
// Returns one step for each phrase, the last being motif A with a breath. Past five phrases the
// middle alternates A and B with open endings: eight give A A B B A B A A. The count must be at
// least 1, which the constructor's minimum of four bars ensures.
std::vector<PlanStep> Plan(int phrases) {
    switch (phrases) {
        case 1:
            return {{0, 2}};
        case 2:
            return {{0, 0}, {0, 2}};
        case 3:
            return {{0, 0}, {1, 0}, {0, 2}};
        case 4:
            return {{0, 0}, {0, 1}, {1, 0}, {0, 2}};
        case 5:
            return {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}};
        default: {
            std::vector<PlanStep> plan = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
            while (static_cast<int>(plan.size()) < phrases - 1) {
                plan.push_back({static_cast<int>(plan.size()) % 2, 0});
            }
            plan.push_back({0, 2});
            return plan;
        }
    }
}

// Folds a degree back into the range at its edges: with -2 to 9, a 10 becomes 18 - 10 = 8 and a -3
// becomes -4 + 3 = -1. low must be below high, or the loop would never end.
int Reflect(int degree, int low, int high) {
    while (degree < low || degree > high) {
        degree = degree < low ? 2 * low - degree : 2 * high - degree;
    }
    return degree;
}

}  // namespace

// style_ must stay the first member declared: the others are initialised from it, and the
// parameter has been moved from by then. The clamp keeps a zero or negative tempo out of the
// division.
MusicComposer::MusicComposer(MusicStyle style)
    : style_(std::move(style)),
      scale_(style_.tonic, style_.minor),
      rng_(style_.seed),
      beat_(60.0 / std::clamp(style_.tempo, 30.0, 240.0)) {
    style_.bars = std::max(4, style_.bars / 4 * 4);
    // An empty progression would make ChordAt take a remainder by zero, so it becomes a lone tonic
    // chord.
    if (style_.progression.empty()) {
        style_.progression = {0};
    }
}

// Adding the size before the second remainder keeps the index from going negative: with four
// chords, bar -1 gives -1 + 4 = 3, and bar 5 gives 1.
int MusicComposer::ChordAt(int bar) const {
    const auto size = static_cast<int>(style_.progression.size());
    return style_.progression[static_cast<std::size_t>(((bar % size) + size) % size)];
}

// Draws the rhythm of a motif, four bars long. The fourth bar goes unheard, since ComposePhrase
// replaces it with the ending, but its draw still advances rng.
std::vector<std::vector<int>> MusicComposer::Rhythm(Rng& rng) const {
    const auto& pool = style_.drive >= 2 ? kLivelyRhythms : kCalmRhythms;
    std::vector<std::vector<int>> bars;
    for (int b = 0; b < 4; ++b) {
        bars.push_back(pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.size())))]);
    }
    // The second bar answers the first: often the same rhythm, which makes a motif.
    if (rng.Chance(0.5)) {
        bars[1] = bars[0];
    }
    return bars;
}

// Picks at random among the chord tones within four degrees of from, favouring near ones. From
// degree 3, staying weighs 0.6, a step to 4 weighs 0.5 / 1.15, about 0.43, and a leap to 7 weighs
// 0.2 / 1.6 = 0.125, as far as these belong to the chord.
int MusicComposer::NearestChordTone(int from, int chord, Rng& rng) const {
    std::vector<std::pair<int, double>> choices;
    double total = 0.0;
    for (int d = from - 4; d <= from + 4; ++d) {
        if (d < kLow || d > kHigh || !Scale::IsChordTone(d, chord, style_.sevenths)) {
            continue;
        }
        double weight = 1.0 / (1.0 + std::abs(d - from));
        if (d == from) {
            weight *= 0.6;  // some movement sounds more like a tune
        }
        // A pull towards the middle of the range keeps the line from drifting to an edge.
        weight *= 1.0 / (1.0 + 0.15 * std::abs(d - (kLow + kHigh) / 2));
        choices.emplace_back(d, weight);
        total += weight;
    }
    if (choices.empty()) {
        return std::clamp(from, kLow, kHigh);
    }
    // The weights lie end to end from 0 to total, and the one that brings pick down to zero wins.
    // Rounding can leave pick just above zero, hence the last choice as a fallback.
    double pick = rng.Uniform(0.0, total);
    for (const auto& [degree, weight] : choices) {
        pick -= weight;
        if (pick <= 0.0) {
            return degree;
        }
    }
    return choices.back().first;
}

// Appends one 4-bar phrase to out. Its randomness comes only from seed, so calling it again with
// the same seed and rhythm repeats the motif, changed where the chords, lift or ending differ.
// Strong notes take chord tones, and weak ones wander through the scale.
void MusicComposer::ComposePhrase(std::uint64_t seed, const std::vector<std::vector<int>>& rhythm,
                                  int firstBar, int lift, Ending ending,
                                  std::vector<MelodyNote>& out) {
    Rng rng(seed);
    std::vector<std::vector<int>> bars = rhythm;
    // The last bar of a phrase settles: a long note, or for the loop's end a note and a rest
    // (a breath before the tune comes round again).
    // Drawn whatever the ending, so a motif repeated with another ending keeps its notes.
    const bool variant = rng.Chance(0.5);
    switch (ending) {
        case Ending::Open:
            bars[3] = variant ? std::vector<int>{2, 2, 4} : std::vector<int>{4, 4};
            break;
        case Ending::Home:
            bars[3] = variant ? std::vector<int>{6, 2} : std::vector<int>{2, 6};
            break;
        case Ending::Breath:
            bars[3] = {2, 2, -4};
            break;
    }
    // Finds the last sounding note, so that the closing rule does not fall on a rest: {2, 2, -4}
    // starts at index 2 and stops at 1.
    auto last = static_cast<int>(bars[3].size()) - 1;
    while (last > 0 && bars[3][static_cast<std::size_t>(last)] < 0) {
        --last;
    }
    int previous = NearestChordTone(2 + lift, ChordAt(firstBar), rng);
    int direction = rng.Chance(0.5) ? 1 : -1;
    for (int b = 0; b < 4; ++b) {
        const int chord = ChordAt(firstBar + b);
        int position = 0;
        for (std::size_t n = 0; n < bars[static_cast<std::size_t>(b)].size(); ++n) {
            const int length = bars[static_cast<std::size_t>(b)][n];
            if (length < 0) {
                position -= length;
                continue;
            }
            // Strong means on the first or third beat, or at least three eighths long. In {3, 1,
            // 4} only the 1, at position 3, is weak.
            const bool strong = position % 4 == 0 || length >= 3;
            const bool final = b == 3 && static_cast<int>(n) == last;
            int degree = previous;
            if (final) {
                // Close on a chord tone: the tonic if it fits the chord, else the nearest one
                // to it (open endings prefer to stay away from the tonic).
                int best = previous;
                int bestScore = 1 << 20;
                for (int d = kLow; d <= kHigh; ++d) {
                    if (!Scale::IsChordTone(d, chord)) {
                        continue;
                    }
                    const bool tonic = Scale::Wrap(d) == 0;
                    // Distance counts double and repeating the previous note costs 5. From degree
                    // 2, with 0, 2 and 4 to choose from, a closing ending scores them 4, 10 and 9
                    // and takes the tonic; an open one scores them 10, 5 and 4 and takes 4. A tie
                    // goes to the lower degree.
                    int score = std::abs(d - previous) * 2 + (d == previous ? 5 : 0);
                    score += ending == Ending::Open ? (tonic ? 6 : 0) : (tonic ? 0 : 5);
                    if (score < bestScore) {
                        bestScore = score;
                        best = d;
                    }
                }
                degree = best;
            } else if (strong) {
                degree = NearestChordTone(previous, chord, rng);
            } else {
                const double r = rng.Uniform();
                int move = 0;
                if (r < 0.45) {
                    move = direction;
                } else if (r < 0.65) {
                    move = -direction;
                } else if (r < 0.8) {
                    move = 2 * direction;
                } else if (r < 0.9) {
                    move = 0;
                } else {
                    move = -2 * direction;
                }
                degree = Reflect(previous + move, kLow, kHigh);
            }
            // Taken from the move really made, so a line reflected at the edge of the range heads
            // away from it, and a repeated note keeps the old direction.
            if (degree != previous) {
                direction = degree > previous ? 1 : -1;
            }
            out.push_back({(firstBar + b) * 8 + position, length, degree});
            previous = degree;
            position += length;
        }
    }
}

// Both motifs are drawn up front, even when the plan has no B, so the number of draws from rng_
// here does not depend on the loop's length.
std::vector<MusicComposer::MelodyNote> MusicComposer::ComposeMelody() {
    const int phrases = style_.bars / 4;
    const std::uint64_t seedA = rng_.NextU64();
    const std::uint64_t seedB = rng_.NextU64();
    const auto rhythmA = Rhythm(rng_);
    const auto rhythmB = Rhythm(rng_);
    std::vector<MelodyNote> notes;
    const std::vector<PlanStep> plan = Plan(phrases);
    for (int p = 0; p < phrases; ++p) {
        const PlanStep& step = plan[static_cast<std::size_t>(p)];
        // The endings in Plan are plain integers and must follow the order of the Ending enum.
        const auto ending = static_cast<Ending>(step.ending);
        if (step.motif == 0) {
            ComposePhrase(seedA, rhythmA, p * 4, 0, ending, notes);
        } else {
            ComposePhrase(seedB, rhythmB, p * 4, 2, ending, notes);  // B sits higher
        }
    }
    return notes;
}

// Tries each inversion in four octaves and keeps the one that moves least from the bar before. The
// choice is greedy: it looks back one bar and never ahead.
std::vector<std::vector<int>> MusicComposer::PadVoicings() const {
    std::vector<std::vector<int>> voicings;
    std::vector<int> previous;
    for (int bar = 0; bar < style_.bars; ++bar) {
        const int root = ChordAt(bar);
        std::vector<int> tones = {root, root + 2, root + 4};
        if (style_.sevenths) {
            tones.push_back(root + 6);
        }
        std::vector<int> best;
        int bestCost = 1 << 20;
        for (std::size_t inversion = 0; inversion < tones.size(); ++inversion) {
            for (int octave = -2; octave <= 1; ++octave) {
                std::vector<int> chord;
                int floor = -1000;
                for (std::size_t k = 0; k < tones.size(); ++k) {
                    int midi = scale_.Midi(tones[(inversion + k) % tones.size()] + 7 * octave);
                    // Lifts a tone above the one before it, so the chord rises: C major from its
                    // third, 64, 67, 60, becomes 64, 67, 72.
                    while (midi <= floor) {
                        midi += 12;
                    }
                    chord.push_back(midi);
                    floor = midi;
                }
                if (chord.front() < 50 || chord.back() > 76) {
                    continue;
                }
                int cost = 0;
                if (previous.empty()) {
                    // The first chord has nothing to move from, so it is centred near 62: 60-64-67
                    // costs 1 and beats 55-60-64, which costs 3.
                    cost = std::abs((chord.front() + chord.back()) / 2 - 62);
                } else {
                    for (std::size_t k = 0; k < chord.size(); ++k) {
                        // Adds the semitones moved by each voice: from 60-64-67 to A minor,
                        // 60-64-69 costs 2 and 57-60-64 costs 10.
                        cost += std::abs(chord[k] - previous[std::min(k, previous.size() - 1)]);
                    }
                }
                if (cost < bestCost) {
                    bestCost = cost;
                    best = chord;
                }
            }
        }
        // When no voicing fits between 50 and 76, root position an octave down is used, so
        // RenderPad still finds an entry for the bar.
        if (best.empty()) {
            for (int t : tones) {
                best.push_back(scale_.Midi(t) - 12);
            }
        }
        voicings.push_back(best);
        previous = best;
    }
    return voicings;
}

void MusicComposer::RenderPad(SampleBuffer& out) {
    const PadInstrument pad(style_.choirPad ? PadPatch::Choir() : PadPatch::Warm());
    const auto voicings = PadVoicings();
    for (int bar = 0; bar < style_.bars; ++bar) {
        const auto& chord = voicings[static_cast<std::size_t>(bar)];
        for (std::size_t k = 0; k < chord.size(); ++k) {
            Note note;
            note.start = bar * Bar();
            note.hold = Bar() - 0.05;
            note.frequency = MidiToFrequency(chord[k]);
            note.velocity = 0.42;
            note.pan =
                chord.size() > 1 ? -0.3 + 0.6 * static_cast<double>(k) / (chord.size() - 1) : 0.0;
            pad.Play(out, note);
        }
    }
}

void MusicComposer::RenderArpeggio(SampleBuffer& out) {
    static const int kUpDown[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    static const int kWoven[8] = {0, 2, 1, 3, 2, 4, 3, 1};
    static const int kDrive[8] = {0, 2, 4, 2, 3, 2, 4, 2};
    for (int bar = 0; bar < style_.bars; ++bar) {
        const int root = ChordAt(bar);
        // Root, third, fifth, octave, tenth (or the seventh in place of the octave).
        std::vector<int> degrees = {root, root + 2, root + 4, root + 7, root + 9};
        if (style_.sevenths) {
            degrees[3] = root + 6;
        }
        // Shifts the whole chord by octaves, seven degrees each, until its root lies between 7
        // semitones below the tonic and 5 above. With the tonic at 60, a root at 69 drops to 57.
        // The window spans a full octave, so the second loop cannot undo the first.
        int base = 0;
        while (scale_.Midi(degrees[0] + base) < style_.tonic - 7) {
            base += 7;
        }
        while (scale_.Midi(degrees[0] + base) > style_.tonic + 5) {
            base -= 7;
        }
        const int phrase = bar / 4;
        const int* pattern = style_.drive >= 2 ? kDrive : (phrase % 2 == 0 ? kUpDown : kWoven);
        for (int s = 0; s < 8; ++s) {
            Note note;
            note.start = bar * Bar() + s * Eighth() + Jitter();
            note.hold = style_.drive >= 2 ? Eighth() * 0.9 : Eighth() * 3.0;
            note.frequency =
                MidiToFrequency(scale_.Midi(degrees[static_cast<std::size_t>(pattern[s])] + base));
            const double accent = s % 2 == 0 ? 0.08 : 0.0;
            note.velocity = std::clamp(0.42 + accent + rng_.Uniform(-0.05, 0.05), 0.1, 1.0);
            note.pan = -0.45 + 0.9 * pattern[s] / 4.0;
            VoiceBank::Play(style_.arpeggio, out, note);
        }
    }
}

void MusicComposer::RenderBass(SampleBuffer& out) {
    for (int bar = 0; bar < style_.bars; ++bar) {
        const int root = ChordAt(bar);
        int base = 0;
        // Brings the root into the octave from 36 to 47: a root at 69 drops to 57, then 45.
        while (scale_.Midi(root + base) >= 48) {
            base -= 7;
        }
        while (scale_.Midi(root + base) < 36) {
            base += 7;
        }
        const double rootFreq = MidiToFrequency(scale_.Midi(root + base));
        const double fifthFreq = MidiToFrequency(scale_.Midi(root + base + 4));
        const double octaveFreq = rootFreq * 2.0;
        struct Hit {
            int step;
            double length;  // eighths
            double frequency;
            double velocity;
        };
        std::vector<Hit> hits;
        if (style_.drive >= 2) {
            hits = {{0, 1.5, rootFreq, 0.8},
                    {3, 0.9, rootFreq, 0.6},
                    {4, 1.5, rootFreq, 0.75},
                    {6, 0.9, fifthFreq, 0.6},
                    {7, 0.8, octaveFreq, 0.5}};
        } else {
            const bool fifth = (bar % 2) == 1;
            hits = {{0, 3.8, rootFreq, 0.7}, {4, 3.6, fifth ? fifthFreq : rootFreq, 0.55}};
            if (style_.drive == 1 && bar % 4 == 3) {
                // At 3.6 eighths this note would last until step 7.6 and cover the pickup at 7;
                // now it ends at 6.6.
                hits.back().length = 2.6;
                hits.push_back({7, 0.9, fifthFreq, 0.45});
            }
        }
        for (const Hit& hit : hits) {
            Note note;
            note.start = bar * Bar() + hit.step * Eighth() + Jitter();
            note.hold = hit.length * Eighth();
            note.frequency = hit.frequency;
            note.velocity = hit.velocity;
            VoiceBank::Play(Voice::Bass, out, note);
        }
    }
}

void MusicComposer::RenderDrums(SampleBuffer& out) {
    // The kit gets its own seed, but the timing drift comes from rng_. The number of hits depends
    // on drive, so changing it also changes the melody RenderLead draws afterwards.
    Percussion kit(rng_.NextU64());
    const double sixteenth = beat_ / 4.0;
    for (int bar = 0; bar < style_.bars; ++bar) {
        const double t0 = bar * Bar();
        const bool phraseEnd = bar % 4 == 3;
        if (style_.drive >= 2) {
            kit.Kick(out, t0 + Jitter(), 0.8);
            kit.Kick(out, t0 + 2 * beat_ + Jitter(), 0.75);
            if (bar % 2 == 1) {
                kit.Kick(out, t0 + 1.5 * beat_ + Jitter(), 0.45);
            }
            for (int b : {1, 3}) {
                kit.Clap(out, t0 + b * beat_ + Jitter(), 0.5, 0.1);
                kit.Brush(out, t0 + b * beat_ + Jitter(), 0.45, -0.1);
            }
            for (int s = 0; s < 8; ++s) {
                const bool open = phraseEnd && s == 7;
                kit.Hat(out, t0 + s * Eighth() + Jitter(), s % 2 == 0 ? 0.3 : 0.45, open, 0.35);
            }
            for (int s = 0; s < 16; ++s) {
                kit.Shaker(out, t0 + s * sixteenth + Jitter(), s % 2 == 0 ? 0.1 : 0.16, -0.4);
            }
            if (phraseEnd) {
                // A fill over the phrase's last beat, growing from 0.18 to 0.18 + 0.06 * 3 = 0.36.
                for (int s = 12; s < 16; ++s) {
                    kit.Brush(out, t0 + s * sixteenth + Jitter(), 0.18 + 0.06 * (s - 12), 0.2);
                }
            }
            continue;
        }
        // The calm kit: a soft heartbeat, shaker eighths, and (drive 1) a brushed backbeat.
        kit.Kick(out, t0 + Jitter(), 0.55);
        if (bar % 2 == 1) {
            kit.Kick(out, t0 + 2.5 * beat_ + Jitter(), 0.3);
        }
        for (int s = 0; s < 8; ++s) {
            kit.Shaker(out, t0 + s * Eighth() + Jitter(), s % 2 == 0 ? 0.14 : 0.24, 0.3);
        }
        if (style_.drive == 1) {
            for (int b : {1, 3}) {
                kit.Brush(out, t0 + b * beat_ + Jitter(), 0.32, -0.15);
            }
        }
        if (phraseEnd) {
            kit.Tick(out, t0 + 3.5 * beat_ + Jitter(), 0.25, 1400.0, -0.3);
        }
    }
}

void MusicComposer::RenderLead(SampleBuffer& out) {
    const auto melody = ComposeMelody();
    const int leadTonic = style_.tonic + 12;
    const Scale lead(leadTonic, style_.minor);
    const bool sustained = style_.lead == Voice::Flute || style_.lead == Voice::Brass;
    for (const MelodyNote& m : melody) {
        Note note;
        note.start = m.step * Eighth() + Jitter();
        note.hold = m.length * Eighth() * (sustained ? 0.9 : 1.0);
        note.frequency = MidiToFrequency(lead.Midi(m.degree));
        const bool downbeat = m.step % 8 == 0;
        note.velocity =
            std::clamp(0.66 + (downbeat ? 0.08 : 0.0) + rng_.Uniform(-0.05, 0.05), 0.1, 1.0);
        note.pan = 0.05;
        VoiceBank::Play(style_.lead, out, note);
    }
}

void MusicComposer::RenderSparkles(SampleBuffer& out) {
    for (int phrase = 0; phrase < style_.bars / 4; ++phrase) {
        const int bar = phrase * 4;
        for (int k = 0; k < 2; ++k) {
            // The first sparkle opens the phrase and the second falls somewhere after its first
            // bar. step / 8 finds the chord: step 21 lies in the third bar.
            const int step = k == 0 ? 0 : rng_.Range(10, 28);  // eighths into the phrase
            const int chord = ChordAt(bar + step / 8);
            const int degree = chord + 2 * rng_.Range(0, 3) + 14;
            Note note;
            note.start = bar * Bar() + step * Eighth();
            note.hold = 0.2;
            note.frequency = MidiToFrequency(scale_.Midi(degree));
            note.velocity = 0.5;
            note.pan = rng_.Uniform(-0.6, 0.6);
            VoiceBank::Play(Voice::Glass, out, note);
        }
    }
}

SampleBuffer MusicComposer::Compose() {
    rng_ = Rng(style_.seed);  // the same loop however often it is composed
    const std::size_t loopFrames =
        static_cast<std::size_t>(std::llround(LoopSeconds() * kSampleRate));
    SampleBuffer dry(2, kSampleRate);
    SampleBuffer reverbSend(2, kSampleRate);
    SampleBuffer delaySend(2, kSampleRate);
    dry.Resize(loopFrames);
    reverbSend.Resize(loopFrames);
    delaySend.Resize(loopFrames);

    struct Stem {
        void (MusicComposer::*render)(SampleBuffer&);
        double dry;
        double reverb;
        double delay;
    };
    const bool lively = style_.drive >= 2;
    // The order is part of the music, as each renderer goes on from where the last one left rng_.
    // Sparkles come last, so switching them on leaves the other stems' notes alone.
    std::vector<Stem> stems = {
        {&MusicComposer::RenderPad, 0.55, 0.5, 0.0},
        {&MusicComposer::RenderArpeggio, lively ? 0.42 : 0.5, 0.35, 0.12},
        {&MusicComposer::RenderBass, 0.42, 0.04, 0.0},
        {&MusicComposer::RenderDrums, lively ? 0.75 : 0.6, 0.12, 0.0},
        {&MusicComposer::RenderLead, 0.62, 0.32, 0.25},
    };
    if (style_.sparkles) {
        stems.push_back({&MusicComposer::RenderSparkles, 0.5, 0.6, 0.4});
    }
    for (const Stem& stem : stems) {
        SampleBuffer part(2, kSampleRate);
        part.Resize(loopFrames);
        (this->*stem.render)(part);
        part.WrapAt(loopFrames);  // what rings past the end sounds at the start
        dry.Mix(part, 0, stem.dry);
        reverbSend.Mix(part, 0, stem.reverb);
        delaySend.Mix(part, 0, stem.delay);
    }
    // The echo also feeds the room, as a real delay pedal before a reverb would.
    FeedbackDelay delay(kSampleRate, beat_ * 0.75, 0.35, 3200.0);
    SampleBuffer echoes(2, kSampleRate);
    // The delay of three quarters of a beat is three sixteenths, so the first echo of a note on an
    // eighth falls between two eighths.
    delay.Process(delaySend, echoes, 1.0, true);
    // The echoes must join the send before the room is processed below, or they would get no
    // reverb.
    reverbSend.Mix(echoes, 0, 0.4);
    dry.Mix(echoes, 0, 0.5);
    Reverb room(kSampleRate, lively ? 0.72 : 0.86, 0.45);
    room.Process(reverbSend, dry, style_.reverb, true);

    // An offset would shift the peaks, so it is removed before the level is set. The fades can
    // follow, as they only lower the level.
    dry.RemoveDc();
    dry.Normalise(-3.0, -17.0);
    // Just long enough that a single play starts and stops without a click; looped, the
    // dip at the seam lasts a hundredth of a second.
    dry.FadeIn(0.006);
    dry.FadeOut(0.006);
    return dry;
}

}  // namespace manna
