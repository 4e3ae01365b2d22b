/*
 * Flattens a node tree into draw entries, working out alpha, order and clip on the way down, then
 * stable-sorts by order so that ties keep tree order.
 */
#include "engine/DrawList.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace manna {
namespace {

void Collect(Node& node, float parentAlpha, int parentOrder, Node* clip,
             std::vector<DrawList::Entry>& out) {
    if (!node.IsActiveSelf() || node.IsDestroyed()) {
        return;
    }
    float alpha = parentAlpha * node.alpha;
    if (alpha <= 0.0f) {
        return;
    }
    // Zero means inherit: a child with 0 under a parent of 5 gets 5, while an own value of 2 wins
    // and sorts it before that parent.
    int order = node.drawOrder != 0 ? node.drawOrder : parentOrder;
    out.push_back({&node, alpha, order, clip});
    auto* scroll = node.Get<ScrollView>();
    Node* childClip = scroll && scroll->clip ? &node : clip;
    for (const auto& child : node.Children()) {
        Collect(*child, alpha, order, childClip, out);
    }
}

}  // namespace

void DrawList::Build(Node& root, std::vector<Entry>& out) {
    out.clear();
    Collect(root, 1.0f, 0, nullptr, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

}  // namespace manna
