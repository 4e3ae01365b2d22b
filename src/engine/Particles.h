#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/Random.h"

namespace manna {

// One live particle of an emitter, in the emitter node's local pixels (y up).
struct Particle {
    Vec2 pos;
    Vec2 vel;  // pixels per second
    float age = 0;
    float life = 1;
    float size = 0;  // diameter in pixels
    Color color;
};

// A simple emitter. It simulates on game time while its node is active; the renderer draws
// Live() with the sprite. Particles spawn at the node's centre and move in its local space.
class Particles : public Component {
public:
    using Particle = ::manna::Particle;

    std::string sprite;
    float rate = 10.0f;        // particles per second while emitting
    int burst = 0;             // particles emitted at once by Play()
    float lifetime = 1.0f;     // seconds each particle lives
    float speed = 100.0f;      // pixels per second at spawn
    float speedJitter = 0.0f;  // spawn speed varies by ± this many pixels per second
    float direction = 90.0f;   // degrees, 0 = right, 90 = up
    float spread = 30.0f;      // full width of the emission cone in degrees
    Vec2 gravity;              // pixels per second², y up
    float startSize = 16.0f;
    float endSize = 0.0f;
    Color startColor{255, 255, 255, 255};
    Color endColor{255, 255, 255, 0};
    bool loop = true;         // emit until Stop(); otherwise only for `duration` seconds
    float duration = 1.0f;    // emission time of one play when not looping
    int maxParticles = 100;   // emission pauses while this many are alive
    bool playOnStart = true;  // starts by itself at its first update

    explicit Particles(uint32_t seed = 1234) : random_(seed) {}

    // Starts (or restarts) emitting and emits the burst.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear();
    bool IsEmitting() const { return emitting_; }

    const std::vector<Particle>& Live() const { return particles_; }

    bool WantsUpdate() const override { return true; }
    void Update(float dt, float unscaledDt) override;
    // True while emitting or while any particle is alive (and the node is active).
    bool IsAnimating() const override;
    bool IsAmbient() const override { return loop; }

private:
    void Spawn(float preAge);
    void Shade(Particle& p) const;

    Random random_;
    std::vector<Particle> particles_;
    bool started_ = false;
    bool emitting_ = false;
    double elapsed_ = 0;  // double, so frame times that sum to the duration reach it
    double carry_ = 0;    // fractional particle owed by the rate
};

}  // namespace manna
