/*
 * Steps a countdown that the caller owns by one frame and maps a digit to its sprite path, keeping
 * no state between calls.
 */
#include "game/play/CountdownDigits.h"

namespace manna {

bool CountdownDigits::Tick(float& leftTime, int& showTime, float dt, bool& secondChanged) {
    secondChanged = false;
    leftTime -= dt;
    if (leftTime <= kZeroTolerance) {
        leftTime = 0;
        showTime = 0;
        return true;
    }
    int truncated = static_cast<int>(leftTime);
    if (truncated != showTime) {
        showTime = truncated;
        secondChanged = true;
    }
    return false;
}

std::string CountdownDigits::Sprite(int digit, bool running) {
    // The second modulo folds negatives in: -3 % 10 is -3, and (-3 + 10) % 10 gives 7.
    int d = ((digit % 10) + 10) % 10;
    return std::string(running ? "digits/run_" : "digits/edge_") + std::to_string(d) + ".svg";
}

}  // namespace manna
