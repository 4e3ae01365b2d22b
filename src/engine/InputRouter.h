#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/NodeHandle.h"

namespace manna {

class InputField;
class Node;
struct KeyEvent;

// Turns pointer and keyboard input into taps, drags and keys for the current scene, in
// canvas coordinates (origin at the canvas centre, y up).
//
// A press goes to the topmost (by draw order) active, visible node with a Button or an
// InputField under the point, inside every clipping ScrollView above it; a ScrollView drawn
// above every such node takes the press itself. A button that is not interactable swallows
// the press. The click fires on release over the same node. A press over a ScrollView (or
// its content) that moves more than kDragThreshold becomes a drag that scrolls it and
// cancels the tap. A press on a Draggable node that moves more than kDragThreshold drags it
// (see Draggable).
class InputRouter {
public:
    static constexpr float kDragThreshold = 12.0f;

    void PointerDown(Node& root, Vec2 p);
    void PointerMove(Node& root, Vec2 p);
    void PointerUp(Node& root, Vec2 p);
    // Drops the press or drag in progress without a click.
    void Cancel();

    // A focused InputField takes Backspace, Return and Escape; other keys go to the
    // Behaviours of active nodes from the top of the draw list down until one returns true.
    bool Key(Node& root, const KeyEvent& key);
    // Typed text for the focused InputField.
    void TextInput(const std::string& utf8);

    // Gives the field the keyboard (ending the edit of another one).
    void Focus(InputField& field);
    // Ends the edit of the focused field, if any.
    void Unfocus();
    InputField* Focused() const;

    bool IsDragging() const { return dragging_; }
    Node* PressedNode() const { return pressed_.Get(); }

    // "" when the node is active, visible (every ancestor active, world alpha > 0) and has an
    // interactable Button; otherwise the reason: "not active", "hidden", "no button",
    // "not interactable".
    static std::string CheckTappable(const Node& node);
    // Clicks the node's button when it is tappable; false otherwise.
    static bool Tap(Node& node);
    // Presses begun so far, by the pointer or by Tap: whoever needs to notice that the player
    // touched the screen compares it between frames.
    static uint64_t PressCount() { return pressCount_; }

private:
    struct Hit {
        Node* target = nullptr;  // node with a Button or InputField, or null
        Node* scroll = nullptr;  // ScrollView that would take a drag, or null
    };
    Hit HitTest(Node& root, Vec2 p);

    static uint64_t pressCount_;
    std::vector<DrawList::Entry> list_;  // reused between events
    NodeHandle pressed_;
    NodeHandle scroll_;
    NodeHandle dragged_;  // the Draggable being dragged
    NodeHandle focused_;
    Vec2 start_;
    Vec2 last_;
    bool down_ = false;
    bool dragging_ = false;
};

}  // namespace manna
