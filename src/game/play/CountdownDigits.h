#pragma once

#include <string>

namespace manna {

// The digit display of the countdowns (the question timer and the recovery offer). The edge
// form shows the truncated time left, at the first and the last moment; the running form
// shows one more, so a 30 s question reads 30 for its whole first second and 0 only at the
// end. Each form has its own numerals (digits/edge_N.svg, digits/run_N.svg).
class CountdownDigits {
public:
    static int Value(int showTime, bool running) { return running ? showTime + 1 : showTime; }
    // Sprite of one digit (0..9; others are taken mod 10).
    static std::string Sprite(int digit, bool running);
};

}  // namespace manna
