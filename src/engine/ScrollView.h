#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeHandle.h"

namespace manna {

// Clips its children to the node's rectangle and scrolls the "content" node by drags.
// contentOffset moves the content: positive y shows what lies further down.
class ScrollView : public Component {
public:
    bool clip = true;
    bool horizontal = false;
    bool vertical = true;
    bool scrolling = true;  // drags scroll only while set
    Vec2 contentOffset;
    // Size of the scrollable content; the offset is clamped so it stays in view.
    Vec2 contentSize;
    NodeHandle content;

    // Moves the content by a drag delta in canvas pixels (y up) and clamps it.
    void ScrollBy(Vec2 delta);
    // Sets the offset directly, clamped, and moves the content node.
    void SetOffset(Vec2 offset);
    // 0..1 of the scrollable range (0 = top / left).
    float NormalizedY() const;
    void SetNormalizedY(float t);
    Vec2 MaxOffset() const;
};

}  // namespace manna
