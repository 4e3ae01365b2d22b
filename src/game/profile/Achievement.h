#pragma once

namespace manna {

// One achievement: reached once the player has passed Score questions of chapter play.
struct Achievement {
    int ID = 0;
    int Score = 0;
};

}  // namespace manna
