/*
 * Finds a node's screen context on its root, and hands a context to the behaviours of a node and
 * its whole subtree.
 */
#include "engine/ScreenContext.h"

#include "engine/Behaviour.h"

namespace manna {

ScreenContext* ScreenContext::Of(const Node& node) {
    return node.Root()->Get<ScreenContext>();
}

void ScreenContext::Adopt(Node& node) {
    for (const auto& c : node.Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(c.get())) {
            behaviour->SetScreen(this);
        }
    }
    for (const auto& child : node.Children()) {
        Adopt(*child);
    }
}

}  // namespace manna
