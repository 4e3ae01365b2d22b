#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/NodeHandle.h"

namespace manna {

// How the parts of one screen (its controller, boards, head bar, countdown, dialogs) reach
// each other: a component on the screen's root that finds a part by type among the
// components of the screen, or takes one provided explicitly (a test's stand-in, an object
// outside the tree). Lookups are weak: a part whose node is gone reads as null, and a part
// added later (a dialog made on first use) is found. The screen hands it to its parts when it
// binds them; nothing here is static, so two screens never see each other's parts.
class ScreenContext : public Component {
public:
    // The context of the screen the node belongs to (on the node's root); null without one.
    static ScreenContext* Of(const Node& node);

    // The first component of type T (or derived from it) under the root, depth first, or the
    // part provided for T; null when there is none.
    template <class T>
    T* Get() {
        auto it = parts_.find(std::type_index(typeid(T)));
        if (it != parts_.end()) {
            if (it->second.node) {
                return static_cast<T*>(it->second.part);
            }
            parts_.erase(it);
        }
        T* found = nullptr;
        Node* owner = nullptr;
        if (Node* root = GetNode()) {
            owner = FindIn(*root, [&found](Component& c) {
                found = dynamic_cast<T*>(&c);
                return found != nullptr;
            });
        }
        if (found) {
            parts_[std::type_index(typeid(T))] = Entry{found, owner->Handle()};
        }
        return found;
    }

    // Provides part as T for as long as owner lives (a test's fake, an interface implemented
    // outside the tree); it takes precedence over the search.
    template <class T>
    void Provide(T& part, const Node& owner) {
        parts_[std::type_index(typeid(T))] = Entry{&part, owner.Handle()};
    }

    // Hands this context to every behaviour under node (the parts a layout attached).
    void Adopt(Node& node);

private:
    struct Entry {
        void* part = nullptr;
        NodeHandle node;
    };

    template <class Pred>
    static Node* FindIn(Node& node, Pred&& pred) {
        for (const auto& c : node.Components()) {
            if (pred(*c)) {
                return &node;
            }
        }
        for (const auto& child : node.Children()) {
            if (Node* found = FindIn(*child, pred)) {
                return found;
            }
        }
        return nullptr;
    }

    std::unordered_map<std::type_index, Entry> parts_;
};

}  // namespace manna
