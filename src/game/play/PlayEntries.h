#pragma once

#include <functional>
#include <string>
#include <vector>

namespace manna {

class Node;

// Parts other features add to the chapter play screen (a button over the board and what it
// opens): each registers how to build its part on the screen's canvas, and the screen builds
// every registered part when it starts. Process-wide; the registering feature clears it at
// its teardown.
class PlayEntries {
public:
    using Build = std::function<void(Node& canvas)>;

    // Registering a name again replaces its part.
    static void Register(const std::string& name, Build build);
    static void BuildAll(Node& canvas);
    static void Clear();
};

}  // namespace manna
