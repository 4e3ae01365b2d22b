/*
 * Moves one puzzle piece with the pointer and decides on release whether it has found its quarter.
 * Setup hooks the node's Draggable to the three drag handlers and must come before Reset, which
 * relies on the rest scale and draw order stored there. A right drop hides the piece and calls
 * onPlaced; other drops return it to OldPoint.
 */
#include "game/online/SharePuzzle.h"

#include "engine/Draggable.h"
#include "engine/Node.h"
#include "engine/TweenSystem.h"

namespace manna {

const char* SharePuzzle::TypeName(PuzzleType type) {
    switch (type) {
        case PuzzleType::LeftTop:
            return "LeftTop";
        case PuzzleType::RightTop:
            return "RightTop";
        case PuzzleType::LeftBottom:
            return "LeftBottom";
        case PuzzleType::RightBottom:
            return "RightBottom";
    }
    return "";
}

void SharePuzzle::Setup(PuzzleType pieceType, const std::array<Node*, 4>& targets,
                        float scaleAtRest) {
    type = pieceType;
    places = targets;
    restScale = scaleAtRest;
    Node* node = GetNode();
    restDrawOrder_ = node->drawOrder;
    auto& drag = node->GetOrAdd<Draggable>();
    drag.onBeginDrag = [this](Vec2 p) { OnBeginDrag(p); };
    drag.onDrag = [this](Vec2 p) { OnDrag(p); };
    drag.onEndDrag = [this](Vec2 p) { OnEndDrag(p); };
}

void SharePuzzle::OnBeginDrag(Vec2 canvasPoint) {
    Node* node = GetNode();
    TweenSystem::instance->KillTarget(node->Handle());
    OldPoint = node->CanvasPosition();
    node->drawOrder = kDraggedDrawOrder;
    node->scale = {1, 1};
    // Centres the piece on the pointer at once, which is why OldPoint is saved first.
    OnDrag(canvasPoint);
}

void SharePuzzle::OnDrag(Vec2 canvasPoint) {
    GetNode()->SetCanvasPosition(canvasPoint);
}

void SharePuzzle::OnEndDrag(Vec2 canvasPoint) {
    OnDrag(canvasPoint);
    Node* node = GetNode();
    node->drawOrder = restDrawOrder_;
    Vec2 at = node->CanvasPosition();
    // The first active place under the piece's centre decides; its node name must equal
    // TypeName(type).
    for (Node* place : places) {
        if (place && place->IsActiveInHierarchy() && place->ContainsCanvasPoint(at)) {
            if (place->Name() == TypeName(type)) {
                // The scale stays at full size here; Reset restores it.
                node->SetActive(false);
                if (onPlaced) {
                    onPlaced(type);
                }
                return;
            }
            break;  // a place of another quarter
        }
    }
    // Back to where the drag began, at rest size.
    node->SetCanvasPosition(OldPoint);
    node->scale = {restScale, restScale};
}

void SharePuzzle::Reset(Vec2 localPosition) {
    Node* node = GetNode();
    // Stops a running tween from overwriting the position set next.
    TweenSystem::instance->KillTarget(node->Handle());
    node->position = localPosition;
    node->scale = {restScale, restScale};
    node->drawOrder = restDrawOrder_;
    node->SetActive(true);
}

}  // namespace manna
