/*
 * Keeps named build functions in one process-wide list and runs them in registration order on a
 * given canvas.
 */
#include "game/play/PlayEntries.h"

#include <utility>

namespace manna {

namespace {

std::vector<std::pair<std::string, PlayEntries::Build>>& Parts() {
    static std::vector<std::pair<std::string, PlayEntries::Build>> parts;
    return parts;
}

}  // namespace

void PlayEntries::Register(const std::string& name, Build build) {
    for (auto& part : Parts()) {
        if (part.first == name) {
            // The part keeps its place: replacing A in the list A, B still builds A first.
            part.second = std::move(build);
            return;
        }
    }
    Parts().emplace_back(name, std::move(build));
}

void PlayEntries::BuildAll(Node& canvas) {
    for (const auto& part : Parts()) {
        // An empty function keeps its name registered but builds nothing.
        if (part.second) {
            part.second(canvas);
        }
    }
}

void PlayEntries::Clear() {
    Parts().clear();
}

}  // namespace manna
