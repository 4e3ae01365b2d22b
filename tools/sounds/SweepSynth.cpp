/*
 * Synthesises two kinds of sweep and adds them to a SampleBuffer from a given start time. Each
 * method turns seconds into frames, grows the buffer to the end of the sound, then computes one
 * sample at a time as source, filter and envelope. Filters and generators are local to the call,
 * and the noise is seeded by the caller.
 */
#include "SweepSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Rng.h"
#include "SampleBuffer.h"

namespace manna {

void SweepSynth::Whoosh(SampleBuffer& out, double start, double length, double fromHz, double toHz,
                        double level, std::uint64_t seed, double q, double peakAt) {
    const double rate = out.SampleRate();
    Rng rng(seed);
    Biquad band(Biquad::Kind::BandPass, rate, fromHz, q);
    Biquad band2(Biquad::Kind::BandPass, rate, fromHz, q);
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(length);
    out.Grow(first + count);
    // Keeps both `peak` and `1 - peak` above zero, as each is a divisor in the shape below.
    const double peak = std::clamp(peakAt, 0.05, 0.95);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(count);
        if (i % 16 == 0) {
            // Equal steps of x give equal frequency ratios: from 200 to 800 Hz, the halfway point
            // is 400. Both ends must be above zero. The filters are retuned only every 16 samples,
            // and always together.
            const double f = fromHz * std::pow(toHz / fromHz, x);
            band.SetCutoff(f);
            band2.SetCutoff(f);
        }
        // A swell up to the peak and a longer fall after it, both with rounded ends.
        const double shape = x < peak ? std::sin(0.5 * std::numbers::pi * x / peak)
                                      : std::cos(0.5 * std::numbers::pi * (x - peak) / (1 - peak));
        // The shape is squared, so the ends flatten out: halfway up to the peak it gives 0.5.
        out.Add(first + i, band2.Process(band.Process(rng.Noise())) * shape * shape * level * 3.0,
                0.0);
    }
}

void SweepSynth::Glide(SampleBuffer& out, double start, double length, double fromHz, double toHz,
                       double level, double decay, Waveform waveform) {
    const double rate = out.SampleRate();
    Oscillator osc(waveform, rate);
    Biquad soften(Biquad::Kind::LowPass, rate, std::max(fromHz, toHz) * 4.0);
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(length);
    out.Grow(first + count);
    // A very short tone gets a shorter attack: 0.008 s long gives 0.002 s instead of 0.004.
    const double attack = std::min(0.004, length / 4.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = t / length;
        const double f = fromHz * std::pow(toHz / fromHz, x);
        // exp(-4.6) is about 0.01, so the level is down to 1% `decay` seconds after the attack.
        double env = t < attack ? t / attack : std::exp(-4.6 * (t - attack) / decay);
        env *= std::min(1.0, (1.0 - x) * 10.0);  // close to zero at the end
        out.Add(first + i, soften.Process(osc.Next(f)) * env * level, 0.0);
    }
}

}  // namespace manna
