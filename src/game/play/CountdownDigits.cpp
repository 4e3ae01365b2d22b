#include "game/play/CountdownDigits.h"

namespace manna {

std::string CountdownDigits::Sprite(int digit, bool running) {
    int d = ((digit % 10) + 10) % 10;
    return std::string(running ? "digits/run_" : "digits/edge_") + std::to_string(d) + ".svg";
}

}  // namespace manna
