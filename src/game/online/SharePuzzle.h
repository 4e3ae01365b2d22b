#pragma once

#include <array>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace manna {

class Node;

// The quarters of a chapter picture, by where they belong.
enum class PuzzleType { LeftTop = 1, RightTop = 2, LeftBottom = 3, RightBottom = 4 };

// One draggable piece of the share screen's picture puzzle, on a node the engine drags (it
// adds the Draggable). While dragged it shows at full size above the others and follows the
// pointer. Dropped with its centre on the place of its own quarter (a node named after the
// PuzzleType: "LeftTop" ...), it hides and reports `onPlaced`; dropped anywhere else it goes
// back to where the drag began.
class SharePuzzle : public Behaviour {
public:
    static constexpr int kDraggedDrawOrder = 50;

    PuzzleType type = PuzzleType::LeftTop;
    Vec2 OldPoint;  // canvas position when the drag began
    // The four places (drop targets), any order.
    std::array<Node*, 4> places{};
    std::function<void(PuzzleType)> onPlaced;
    // The size the piece shows at while it waits (its own scale); full size while dragged, its
    // centre on the pointer.
    float restScale = 1.0f;

    static const char* TypeName(PuzzleType type);

    // Wires the node's Draggable to the drag handlers.
    void Setup(PuzzleType pieceType, const std::array<Node*, 4>& targets, float scaleAtRest);
    void OnBeginDrag(Vec2 canvasPoint);
    void OnDrag(Vec2 canvasPoint);
    void OnEndDrag(Vec2 canvasPoint);
    // Sets the piece back to rest (shown, at rest scale, undragged) at its local position.
    void Reset(Vec2 localPosition);

private:
    int restDrawOrder_ = 0;
};

}  // namespace manna
