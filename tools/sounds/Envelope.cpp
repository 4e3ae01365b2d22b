#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace manna {
namespace {

// Shortest attack and release: a step faster than this is heard as a click.
constexpr double kMinEdge = 0.002;
// ln(100): an exponential segment is at 1 % of its span after its nominal time.
constexpr double kFall = 4.605;

}  // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack_(std::max(attack, kMinEdge)),
      decay_(std::max(decay, kMinEdge)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, kMinEdge)) {}

double Envelope::Held(double t) const {
    if (t < attack_) {
        const double x = t / attack_;
        return x * x * (3.0 - 2.0 * x);  // smoothstep: no corner at either end
    }
    const double d = t - attack_;
    return sustain_ + (1.0 - sustain_) * std::exp(-kFall * d / decay_);
}

double Envelope::Length(double hold) const {
    const double full = hold + release_;
    if (sustain_ > 0.0) {
        return full;
    }
    // Each nominal decay time falls 40 dB; two of them reach -80 dB.
    return std::min(full, attack_ + 2.0 * decay_);
}

double Envelope::Level(double t, double hold) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < hold) {
        return Held(t);
    }
    const double r = t - hold;
    if (r >= release_) {
        return 0.0;
    }
    const double x = r / release_;
    // Exponential fall shaped to reach zero exactly at the end of the release.
    return Held(hold) * std::exp(-kFall * 0.7 * x) * (1.0 - x);
}

}  // namespace manna
