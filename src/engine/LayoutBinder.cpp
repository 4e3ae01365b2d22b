/*
 * Finds layout nodes by name and records misses as text instead of stopping, so binding can
 * continue past a null result.
 */
#include "engine/LayoutBinder.h"

namespace manna {

Node* LayoutBinder::FindNode(std::string_view name) {
    // The root is compared first, so it wins over a descendant of the same name.
    Node* node = root_.Name() == name ? &root_ : root_.Find(name);
    if (!node) {
        errors_.push_back("layout '" + layout_ + "': missing node '" + std::string(name) + "'");
    }
    return node;
}

void LayoutBinder::MissingComponent(std::string_view name, std::string_view type) {
    errors_.push_back("layout '" + layout_ + "': node '" + std::string(name) + "' has no " +
                      std::string(type));
}

std::string LayoutBinder::ErrorText() const {
    std::string text;
    for (const std::string& e : errors_) {
        // Two errors a and b give "a; b"; none gives an empty string.
        if (!text.empty()) {
            text += "; ";
        }
        text += e;
    }
    return text;
}

}  // namespace manna
