#pragma once

namespace manna {

// The unlock terms of one avatar (avatar n is the entry with Id n - 1): the chapter to pass
// and the diamond price; 0 means no such term.
struct PlayerIconInfo {
    int Id = 0;
    int Chapter = 0;
    int Diamond = 0;
};

}  // namespace manna
