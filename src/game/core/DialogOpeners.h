#pragma once

#include <functional>
#include <string>
#include <vector>

namespace manna {

class Node;

// Dialogs that can be opened by name over the current scene, with words of arguments: the
// scenario command `dialog NAME ARG...` and the debug test dialog use it. Each feature
// registers the dialogs it owns.
class DialogOpeners {
public:
    // Shows the dialog over the scene; returns "" when shown, else the reason.
    using Opener =
        std::function<std::string(Node& sceneRoot, const std::vector<std::string>& args)>;

    // Registering a name again replaces its opener.
    static void Register(const std::string& name, Opener opener);
    static std::string Open(const std::string& name, Node& sceneRoot,
                            const std::vector<std::string>& args);
    // Sorted.
    static std::vector<std::string> Names();
    // Forgets every opener (the App's end, so the next App registers its own).
    static void Clear();
};

}  // namespace manna
