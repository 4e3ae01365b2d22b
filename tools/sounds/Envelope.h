#pragma once

namespace manna {

// An ADSR amplitude envelope evaluated at a time since the note started. The attack rises
// along a smooth curve, decay and release fall exponentially, and the release ends at exactly
// zero, so a note never starts or stops with a step (a click).
class Envelope {
public:
    // Times in seconds; `sustain` is the held level in [0, 1]. A sustain of 0 makes a
    // percussive note that dies away during the decay whether or not it is still held.
    Envelope(double attack, double decay, double sustain, double release);

    // Level in [0, 1] at `t` seconds for a note held `hold` seconds.
    double Level(double t, double hold) const;
    // When the note is silent: the hold plus the release; for a percussive envelope (no
    // sustain) sooner, once it has fallen below -80 dB.
    double Length(double hold) const;

private:
    // The level while held (attack, decay, sustain).
    double Held(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
};

}  // namespace manna
