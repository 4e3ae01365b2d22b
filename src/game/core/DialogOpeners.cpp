/*
 * Holds one process-wide table from dialog names to the functions that show them. Opening a name
 * calls its function and passes back that function's string, or a refusal listing the known names.
 */
#include "game/core/DialogOpeners.h"

#include <map>

namespace manna {

namespace {

std::map<std::string, DialogOpeners::Opener>& Openers() {
    static std::map<std::string, DialogOpeners::Opener> openers;
    return openers;
}

}  // namespace

void DialogOpeners::Register(const std::string& name, Opener opener) {
    Openers()[name] = std::move(opener);
}

std::string DialogOpeners::Open(const std::string& name, Node& sceneRoot,
                                const std::vector<std::string>& args) {
    auto it = Openers().find(name);
    if (it == Openers().end()) {
        std::string known;
        for (const auto& [n, opener] : Openers()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        // With "a" and "b" registered, asking for "c" returns: no dialog named c (known: a, b). An
        // empty table gives "none".
        return "no dialog named " + name + " (known: " + (known.empty() ? "none" : known) + ")";
    }
    return it->second(sceneRoot, args);
}

std::vector<std::string> DialogOpeners::Names() {
    std::vector<std::string> names;
    for (const auto& [n, opener] : Openers()) {
        names.push_back(n);
    }
    return names;
}

void DialogOpeners::Clear() {
    Openers().clear();
}

}  // namespace manna
