/*
 * Synthesises percussion hits and adds them on top of whatever the caller's SampleBuffer already
 * holds. Kick, Brush and Tick layer a sine body and a noise burst from NoiseHit, while Hat, Shaker
 * and Clap consist of NoiseHit bursts alone; HitLevel shapes both kinds over time. Every public
 * hit draws from the shared rng_, so its exact sound depends on the seed and on the hits played
 * before it. Adding or reordering calls therefore changes the noise of the later ones.
 */
#include "Percussion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "SampleBuffer.h"

namespace manna {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Attack ramp then exponential decay, ending at zero after `length` seconds.
double HitLevel(double t, double attack, double decay, double length) {
    if (t >= length) {
        return 0.0;
    }
    const double rise = t < attack ? t / attack : 1.0;
    // Multiplied by eight and capped at 1, this bends only the last eighth of the hit linearly to
    // zero. With a length of 0.45 s the fade begins at about 0.394 s and hides the step that
    // cutting off an exponential would leave.
    const double tail = 1.0 - t / length;
    return rise * std::exp(-t / decay) * std::min(1.0, tail * 8.0);
}

}  // namespace

void Percussion::NoiseHit(SampleBuffer& out, double start, double velocity, double pan,
                          Biquad::Kind kind, double centre, double q, double attack, double decay) {
    const double rate = out.SampleRate();
    // One draw per hit shifts the centre by up to 5 percent, so repeated hits differ in colour as
    // well as in noise.
    Biquad filter(kind, rate, centre * rng_.Uniform(0.95, 1.05), q);
    // A second low-pass keeps the top of even a hi-hat from sounding like hiss.
    Biquad soften(Biquad::Kind::LowPass, rate, std::min(rate * 0.4, centre * 2.5));
    // After seven decay times the exponential is down to about 0.001, so little is left to cut.
    const double length = decay * 7.0 + attack;
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(length);
    out.Grow(first + count);
    const SampleBuffer::Pan gains = out.PanGains(pan);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double value = soften.Process(filter.Process(rng_.Noise()));
        out.Add(first + i, value * velocity * HitLevel(t, attack, decay, length), gains);
    }
}

void Percussion::Kick(SampleBuffer& out, double start, double velocity) {
    const double rate = out.SampleRate();
    const double length = 0.45;
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(length);
    out.Grow(first + count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = 48.0 + 85.0 * std::exp(-t / 0.035);
        // Phase is summed in cycles because the pitch moves, from 133 Hz at the start to about 79
        // Hz after 35 ms. Multiplying the current f by t instead would give the wrong pitch during
        // the fall.
        phase += f / rate;
        const double body = std::sin(kTwoPi * phase) * HitLevel(t, 0.002, 0.16, length);
        out.Add(first + i, body * velocity * 0.9, 0.0);
    }
    // A soft felt beater on top.
    NoiseHit(out, start, velocity * 0.12, 0.0, Biquad::Kind::LowPass, 1800.0, 0.7, 0.001, 0.006);
}

void Percussion::Brush(SampleBuffer& out, double start, double velocity, double pan) {
    NoiseHit(out, start, velocity * 0.9, pan, Biquad::Kind::BandPass, 2200.0, 0.6, 0.004, 0.07);
    const double rate = out.SampleRate();
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(0.2);
    out.Grow(first + count);
    const SampleBuffer::Pan gains = out.PanGains(pan);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double body = std::sin(kTwoPi * 185.0 * t) * HitLevel(t, 0.002, 0.04, 0.2);
        out.Add(first + i, body * velocity * 0.35, gains);
    }
}

void Percussion::Hat(SampleBuffer& out, double start, double velocity, bool open, double pan) {
    // By NoiseHit's length rule an open hat lasts 0.631 s and a closed one 0.127 s.
    NoiseHit(out, start, velocity * 0.8, pan, Biquad::Kind::HighPass, 7000.0, 0.9, 0.001,
             open ? 0.09 : 0.018);
}

void Percussion::Shaker(SampleBuffer& out, double start, double velocity, double pan) {
    NoiseHit(out, start, velocity * 0.9, pan, Biquad::Kind::BandPass, 5500.0, 1.4, 0.012, 0.03);
}

void Percussion::Tick(SampleBuffer& out, double start, double velocity, double pitch, double pan) {
    const double rate = out.SampleRate();
    const double length = 0.09;
    const std::size_t first = out.FrameAt(start);
    const std::size_t count = out.FrameAt(length);
    out.Grow(first + count);
    const SampleBuffer::Pan gains = out.PanGains(pan);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A wooden bar: the fundamental and a quickly dying inharmonic overtone.
        const double value =
            std::sin(kTwoPi * pitch * t) * HitLevel(t, 0.0008, 0.014, length) +
            0.4 * std::sin(kTwoPi * pitch * 2.76 * t) * HitLevel(t, 0.0008, 0.005, length);
        out.Add(first + i, value * velocity * 0.8, gains);
    }
    NoiseHit(out, start, velocity * 0.15, pan, Biquad::Kind::BandPass, pitch * 2.0, 1.0, 0.0005,
             0.003);
}

void Percussion::Clap(SampleBuffer& out, double start, double velocity, double pan) {
    // The bursts start at 0, 11 and 22 ms and the tail at 33 ms. Each burst lasts 43 ms, so they
    // overlap into one clap.
    for (int i = 0; i < 3; ++i) {
        NoiseHit(out, start + 0.011 * i, velocity * 0.6, pan, Biquad::Kind::BandPass, 1500.0, 0.9,
                 0.001, 0.006);
    }
    NoiseHit(out, start + 0.033, velocity * 0.7, pan, Biquad::Kind::BandPass, 1400.0, 0.8, 0.002,
             0.06);
}

}  // namespace manna
