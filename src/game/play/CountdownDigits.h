#pragma once

#include <string>

namespace manna {

// The countdowns of whole seconds (the question timer and the recovery offer): their step and
// their digits. The edge
// form shows the truncated time left, at the first and the last moment; the running form
// shows one more, so a 30 s question reads 30 for its whole first second and 0 only at the
// end. Each form has its own numerals (digits/edge_N.svg, digits/run_N.svg).
class CountdownDigits {
public:
    // The sum of 1/60 s frames drifts from the exact time by a fraction of a millisecond; within
    // this much of zero the time is up, or a countdown would end one frame late.
    static constexpr float kZeroTolerance = 1e-3f;

    // One frame: takes dt off leftTime. True once the time is up, with leftTime and showTime
    // at 0. Otherwise secondChanged tells that showTime moved to the new truncated time.
    static bool Tick(float& leftTime, int& showTime, float dt, bool& secondChanged);

    static int Value(int showTime, bool running) { return running ? showTime + 1 : showTime; }
    // Sprite of one digit (0..9; others are taken mod 10).
    static std::string Sprite(int digit, bool running);
};

}  // namespace manna
