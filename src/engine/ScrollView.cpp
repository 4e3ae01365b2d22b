#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Node.h"

namespace manna {
namespace {

// Size of the scrolled area: a zero axis of contentSize means "as large as the view".
Vec2 EffectiveContentSize(const ScrollView& view) {
    Vec2 viewSize = view.GetNode() ? view.GetNode()->size : Vec2{};
    return {view.contentSize.x > 0 ? view.contentSize.x : viewSize.x,
            view.contentSize.y > 0 ? view.contentSize.y : viewSize.y};
}

}  // namespace

Vec2 ScrollView::MaxOffset() const {
    Vec2 viewSize = GetNode() ? GetNode()->size : Vec2{};
    Vec2 area = EffectiveContentSize(*this);
    return {std::max(0.0f, area.x - viewSize.x), std::max(0.0f, area.y - viewSize.y)};
}

void ScrollView::SetOffset(Vec2 offset) {
    Vec2 max = MaxOffset();
    contentOffset = {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
    Node* node = GetNode();
    Node* contentNode = content.Get();
    if (!node || !contentNode) {
        return;
    }
    // At offset zero the content's top-left corner sits on the view's top-left corner.
    Vec2 size = EffectiveContentSize(*this);
    contentNode->position = {-node->size.x * 0.5f + size.x * 0.5f - contentOffset.x,
                             node->size.y * 0.5f - size.y * 0.5f + contentOffset.y};
}

void ScrollView::ScrollBy(Vec2 delta) {
    // The drag is in canvas pixels; the offset in the view's own (possibly scaled) pixels.
    if (Node* node = GetNode()) {
        Affine inverse;
        if (node->CanvasTransform().Invert(inverse)) {
            delta = inverse.ApplyVector(delta);
        }
    }
    Vec2 offset = contentOffset;
    if (horizontal) {
        offset.x -= delta.x;  // dragging left reveals what lies to the right
    }
    if (vertical) {
        offset.y += delta.y;  // dragging up reveals what lies further down
    }
    SetOffset(offset);
}

float ScrollView::NormalizedY() const {
    float max = MaxOffset().y;
    return max > 0 ? contentOffset.y / max : 0.0f;
}

void ScrollView::SetNormalizedY(float t) {
    SetOffset({contentOffset.x, std::clamp(t, 0.0f, 1.0f) * MaxOffset().y});
}

}  // namespace manna
