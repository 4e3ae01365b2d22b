#pragma once

#include <string>

namespace manna {

// A key press delivered to the current screen. key is an SDL keycode (SDLK_*).
struct KeyEvent {
    int key = 0;
    bool repeat = false;
    bool shift = false;
    bool ctrl = false;
};

}  // namespace manna
