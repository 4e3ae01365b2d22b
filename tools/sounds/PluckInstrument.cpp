#include "PluckInstrument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Note.h"
#include "Rng.h"
#include "SampleBuffer.h"

namespace manna {

PluckInstrument::PluckInstrument(double decay, double brightness, double release, double gain)
    : decay_(std::max(decay, 0.05)),
      brightness_(std::clamp(brightness, 0.0, 1.0)),
      release_(std::max(release, 0.01)),
      gain_(gain) {}

void PluckInstrument::Play(SampleBuffer& out, const Note& note) const {
    const double rate = out.SampleRate();
    const double period = rate / std::clamp(note.frequency, 20.0, rate / 4.0);
    // The two-point average in the loop delays by half a sample; an all-pass filter supplies
    // the remaining fraction so the string is in tune.
    const auto length = static_cast<std::size_t>(std::floor(period - 0.5));
    const double fraction = period - 0.5 - static_cast<double>(length);
    const double allPass = (1.0 - fraction) / (1.0 + fraction);
    // Loss per pass so the note falls 60 dB in `decay_` seconds.
    const double loss = std::pow(10.0, -3.0 / (decay_ * note.frequency));

    std::vector<double> line(length, 0.0);
    Rng rng(static_cast<std::uint64_t>(note.start * 1000003.0 + note.frequency * 104729.0));
    // Excitation: noise through a one-pole low-pass; softer and darker plucks are smoother.
    const double smooth = 0.15 + 0.8 * (1.0 - brightness_ * (0.5 + 0.5 * note.velocity));
    double lp = 0.0;
    double mean = 0.0;
    for (double& v : line) {
        lp += (1.0 - smooth) * (rng.Noise() - lp);
        v = lp;
        mean += lp;
    }
    mean /= static_cast<double>(std::max<std::size_t>(length, 1));
    for (double& v : line) {
        v -= mean;  // no DC in the string
    }

    const std::size_t first = out.FrameAt(note.start);
    const std::size_t held = out.FrameAt(note.hold);
    const std::size_t releaseFrames = out.FrameAt(release_);
    const std::size_t ring = out.FrameAt(decay_);
    const std::size_t count = std::min(held + releaseFrames, ring);
    const std::size_t attack = std::max<std::size_t>(out.FrameAt(0.002), 1);
    out.Grow(first + count);
    const SampleBuffer::Pan pan = out.PanGains(note.pan);
    std::size_t index = 0;
    double previous = 0.0;
    double apState = 0.0;
    double apInput = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double current = line[index];
        const double averaged = 0.5 * (current + previous) * loss;
        previous = current;
        // First-order all-pass: y = c·x + x[-1] − c·y[-1].
        const double tuned = allPass * averaged + apInput - allPass * apState;
        apInput = averaged;
        apState = tuned;
        line[index] = tuned;
        if (++index == length) {
            index = 0;
        }

        double level = note.velocity * gain_;
        if (i < attack) {
            level *= static_cast<double>(i) / static_cast<double>(attack);
        }
        if (i >= held) {
            const double x = static_cast<double>(i - held) / static_cast<double>(releaseFrames);
            level *= std::max(0.0, 1.0 - x) * std::exp(-3.0 * x);
        }
        // The last few milliseconds of the ring fade to zero whatever is left.
        const std::size_t left = count - i;
        if (left < attack * 5) {
            level *= static_cast<double>(left) / static_cast<double>(attack * 5);
        }
        out.Add(first + i, current * level, pan);
    }
}

}  // namespace manna
