#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace manna {
namespace {

// Upper bound on the storage reserved for one emitter.
constexpr int kReserveCap = 4096;

uint8_t Mix(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(float(a) + (float(b) - float(a)) * t));
}

}  // namespace

void Particles::Play() {
    started_ = true;
    emitting_ = true;
    elapsed_ = 0;
    carry_ = 0;
    if (maxParticles > 0) {
        particles_.reserve(static_cast<size_t>(std::min(maxParticles, kReserveCap)));
    }
    for (int i = 0; i < burst; ++i) {
        Spawn(0);
    }
}

void Particles::Stop() {
    started_ = true;
    emitting_ = false;
}

void Particles::Clear() {
    particles_.clear();
}

void Particles::Shade(Particle& p) const {
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    p.size = startSize + (endSize - startSize) * t;
    p.color = {Mix(startColor.r, endColor.r, t), Mix(startColor.g, endColor.g, t),
               Mix(startColor.b, endColor.b, t), Mix(startColor.a, endColor.a, t)};
}

// Emits one particle that has already lived preAge seconds of this frame.
void Particles::Spawn(float preAge) {
    if (lifetime <= 0 || static_cast<int>(particles_.size()) >= maxParticles ||
        preAge >= lifetime) {
        return;
    }
    float angle = (direction + random_.Range(-0.5f, 0.5f) * spread) * kDegToRad;
    float v = speed + (speedJitter > 0 ? random_.Range(-speedJitter, speedJitter) : 0.0f);
    Particle p;
    p.vel = {std::cos(angle) * v, std::sin(angle) * v};
    p.pos = p.vel * preAge + gravity * (0.5f * preAge * preAge);
    p.vel = p.vel + gravity * preAge;
    p.age = preAge;
    p.life = lifetime;
    Shade(p);
    particles_.push_back(p);
}

void Particles::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (!started_ && playOnStart) {
        Play();
    }
    if (!(dt > 0) || !std::isfinite(dt)) {
        return;
    }
    // Age and move the living, keeping their order (the draw order).
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) {
            continue;
        }
        p.pos = p.pos + p.vel * dt + gravity * (0.5f * dt * dt);
        p.vel = p.vel + gravity * dt;
        Shade(p);
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (!emitting_) {
        return;
    }
    // Emit for the part of the frame the emitter was on, each particle at its own moment.
    double window = dt;
    if (!loop) {
        window = std::clamp(double(duration) - elapsed_, 0.0, double(dt));
    }
    if (rate > 0 && window > 0) {
        double owed = carry_ + double(rate) * window;
        // A particle due exactly at the end of the window is emitted in it.
        auto count = static_cast<int>(owed + 1e-6);
        for (int k = 1; k <= count; ++k) {
            double at = (double(k) - carry_) / double(rate);  // seconds into this frame
            Spawn(std::max(0.0f, static_cast<float>(double(dt) - at)));
        }
        carry_ = owed - double(count);
    }
    elapsed_ += dt;
    if (!loop && elapsed_ >= double(duration)) {
        emitting_ = false;
    }
}

bool Particles::IsAnimating() const {
    const Node* node = GetNode();
    if (node && !node->IsActiveInHierarchy()) {
        return false;
    }
    return emitting_ || !particles_.empty() || (playOnStart && !started_);
}

}  // namespace manna
