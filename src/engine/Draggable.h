#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace manna {

// A node the pointer can drag. A press on it (found like a button's, by draw order) that moves
// more than the drag threshold begins a drag: onBeginDrag with the point pressed, onDrag with
// every move after it, onEndDrag where the pointer is released. A drag dropped without a
// release (a new press, InputRouter::Cancel) ends with onEndDrag at the last point. Points
// are canvas coordinates (origin at the canvas centre, y up). A press without a move is not a
// drag and calls nothing.
class Draggable : public Component {
public:
    std::function<void(Vec2 canvasPoint)> onBeginDrag;
    std::function<void(Vec2 canvasPoint)> onDrag;
    std::function<void(Vec2 canvasPoint)> onEndDrag;
    bool draggable = true;  // false: presses on it are swallowed and nothing moves
};

}  // namespace manna
