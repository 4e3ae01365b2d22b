/*
 * Carries one pointer gesture from press to release, and sends keys to the focused field or the
 * tree. PointerDown hit-tests and stores handles; PointerMove turns the press into a drag once it
 * passes the threshold, dropping the press so that no click follows; PointerUp acts only on a
 * press that survived. Cancel clears this gesture state, and both PointerDown and PointerUp go
 * through it. Focus is kept separately and outlasts the gesture.
 */
#include "engine/InputRouter.h"

#include <SDL.h>

#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Draggable.h"
#include "engine/InputField.h"
#include "engine/KeyEvent.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace manna {
namespace {

// False when a clipping ScrollView above the node hides the point.
bool InsideClips(const Node& node, Vec2 p) {
    // Starts at the parent, so a ScrollView's own clipping is not applied to itself, only to what
    // lies below it in the tree.
    for (const Node* a = node.Parent(); a; a = a->Parent()) {
        auto* scroll = a->Get<ScrollView>();
        if (scroll && scroll->clip && !a->ContainsCanvasPoint(p)) {
            return false;
        }
    }
    return true;
}

Node* NearestScrollView(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
        if (n->Get<ScrollView>()) {
            return n;
        }
    }
    return nullptr;
}

void ReleaseButton(Node* node) {
    if (node) {
        if (auto* button = node->Get<Button>()) {
            button->pressed = false;
        }
    }
}

// Keys that also arrive as typed text, which the focused field takes instead: letters,
// digits, space, and the keys without a name, which are mostly punctuation.
bool IsTypingKey(const KeyEvent& key) {
    bool named =
        key.key == Key::Space || DigitOf(key.key) >= 0 || (key.key >= Key::A && key.key <= Key::Z);
    return !key.ctrl && (named || key.key == Key::Unknown);
}

}  // namespace

InputRouter::Hit InputRouter::HitTest(Node& root, Vec2 p) {
    Hit hit;
    DrawList::Build(root, list_);
    // Later entries are drawn on top, so the walk runs backwards and the first match wins.
    for (size_t i = list_.size(); i-- > 0;) {
        Node* node = list_[i].node;
        bool takesTaps = node->Get<Button>() || node->Get<InputField>() || node->Get<Draggable>();
        if (!takesTaps && !node->Get<ScrollView>()) {
            continue;
        }
        if (!node->ContainsCanvasPoint(p) || !InsideClips(*node, p)) {
            continue;
        }
        if (takesTaps) {
            hit.target = node;
            hit.scroll = NearestScrollView(node);
        } else {
            hit.scroll = node;
        }
        break;
    }
    list_.clear();  // holds raw pointers: none may outlive this event
    return hit;
}

uint64_t InputRouter::pressCount_ = 0;

void InputRouter::PointerDown(Node& root, Vec2 p) {
    ++pressCount_;
    // Ends a drag still in progress while last_ holds its final point, before the new press
    // overwrites it.
    Cancel();
    Hit hit = HitTest(root, p);
    if (InputField* field = Focused(); field && field->GetNode() != hit.target) {
        Unfocus();  // a press elsewhere ends editing
    }
    down_ = true;
    start_ = last_ = p;
    scroll_ = NodeHandle(hit.scroll);
    if (hit.target) {
        auto* button = hit.target->Get<Button>();
        auto* field = hit.target->Get<InputField>();
        if ((button && !button->interactable) || (field && !field->interactable)) {
            return;  // swallowed: nothing below gets it
        }
        pressed_ = hit.target->Handle();
        if (button) {
            button->pressed = true;
        }
    }
}

void InputRouter::PointerMove(Node& root, Vec2 p) {
    (void)root;
    if (!down_) {
        return;
    }
    // Tried before scrolling, so a Draggable inside a ScrollView moves itself rather than the
    // content.
    if (Node* node = pressed_.Get(); node && !dragging_) {
        auto* drag = node->Get<Draggable>();
        Vec2 moved = p - start_;
        // The distance is straight-line: a move of (8, 8) is about 11.3 and still a tap, while (9,
        // 9) is about 12.7 and starts the drag.
        if (drag && drag->draggable && std::hypot(moved.x, moved.y) > kDragThreshold) {
            dragging_ = true;
            ReleaseButton(node);
            dragged_ = pressed_;
            // With pressed_ empty, PointerUp has no target to click. The code below then delivers
            // this same move through onDrag.
            pressed_ = {};
            if (drag->onBeginDrag) {
                drag->onBeginDrag(start_);
            }
        }
    }
    if (Node* node = dragged_.Get()) {
        last_ = p;
        auto* drag = node->Get<Draggable>();
        if (drag && drag->onDrag) {
            drag->onDrag(p);
        }
        return;
    }
    Vec2 delta = p - last_;
    if (!dragging_) {
        Vec2 moved = p - start_;
        if (!scroll_ || std::hypot(moved.x, moved.y) <= kDragThreshold) {
            return;
        }
        dragging_ = true;
        ReleaseButton(pressed_.Get());
        pressed_ = {};
        // last_ stays at the start until the threshold is passed, so the first step covers the
        // whole way: moves to 5 and then 15 units scroll by 15 at once.
        delta = moved;
    }
    last_ = p;
    if (Node* node = scroll_.Get()) {
        auto* scroll = node->Get<ScrollView>();
        if (scroll && scroll->scrolling) {
            scroll->ScrollBy(delta);
        }
    }
}

void InputRouter::PointerUp(Node& root, Vec2 p) {
    if (!down_) {
        return;
    }
    last_ = p;
    // The drag flag and the target are read first because Cancel resets both.
    bool wasDrag = dragging_;
    Node* target = pressed_.Get();
    Cancel();
    if (wasDrag || !target) {
        return;
    }
    // A second hit test requires the node to be topmost and unclipped at the release point, not
    // merely to contain it.
    if (HitTest(root, p).target != target) {
        return;  // released elsewhere
    }
    if (auto* field = target->Get<InputField>()) {
        Focus(*field);
    }
    if (auto* button = target->Get<Button>()) {
        button->Click();
    }
}

void InputRouter::Cancel() {
    if (Node* node = dragged_.Get()) {
        // Cleared before the handler runs, so a Cancel called from onEndDrag does not report the
        // end twice.
        dragged_ = {};
        auto* drag = node->Get<Draggable>();
        if (drag && drag->onEndDrag) {
            drag->onEndDrag(last_);
        }
    }
    dragged_ = {};
    ReleaseButton(pressed_.Get());
    pressed_ = {};
    scroll_ = {};
    down_ = false;
    dragging_ = false;
}

InputField* InputRouter::Focused() const {
    Node* node = focused_.Get();
    if (!node || !node->IsActiveInHierarchy()) {
        return nullptr;
    }
    auto* field = node->Get<InputField>();
    // The field's own flag is checked too, since EndEdit can be called on it directly, leaving
    // focused_ set.
    return field && field->focused ? field : nullptr;
}

void InputRouter::Focus(InputField& field) {
    // Tapping the field being edited keeps the edit going, without a call to onEndEdit.
    if (Focused() == &field) {
        return;
    }
    Unfocus();
    if (!field.GetNode()) {
        return;
    }
    field.focused = true;
    focused_ = field.GetNode()->Handle();
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StartTextInput();
    }
}

void InputRouter::Unfocus() {
    // Asks whether a handle was stored, not whether its node still exists; a field destroyed
    // during editing must still reach the branch that stops text input.
    if (focused_.Ref().IsNull()) {
        return;
    }
    Node* node = focused_.Get();
    // Emptied before EndEdit, so a handler that focuses another field does not have its new handle
    // wiped here.
    focused_ = {};
    auto* field = node ? node->Get<InputField>() : nullptr;
    if (field && field->focused) {
        field->EndEdit();
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_StopTextInput();  // the field went away while editing
    }
}

bool InputRouter::Key(Node& root, const KeyEvent& key) {
    if (!Focused() && !focused_.Ref().IsNull()) {
        Unfocus();  // the field was hidden, destroyed or ended elsewhere
    }
    if (InputField* field = Focused()) {
        switch (key.key) {
            case Key::Backspace:
                field->Backspace();
                return true;
            case Key::Enter:
            case Key::Escape:
                Unfocus();
                return true;
            default:
                if (IsTypingKey(key)) {
                    // Consumed here so that typing a letter does not also trigger a shortcut in a
                    // Behaviour. With Ctrl held, the key goes on to the tree.
                    return true;  // arrives as text input
                }
                break;
        }
    }
    // Handlers may change the tree, so walk handles in the order taken before the first.
    DrawList::Build(root, list_);
    std::vector<NodeHandle> order;
    order.reserve(list_.size());
    for (const auto& entry : list_) {
        order.push_back(entry.node->Handle());
    }
    list_.clear();
    for (size_t i = order.size(); i-- > 0;) {
        // The handle and the component count are checked again at each step, because OnKey may
        // destroy the node or remove components.
        for (size_t c = 0; order[i] && c < order[i]->Components().size(); ++c) {
            auto* behaviour = dynamic_cast<Behaviour*>(order[i]->Components()[c].get());
            if (behaviour && behaviour->OnKey(key)) {
                return true;
            }
        }
    }
    return false;
}

void InputRouter::TextInput(const std::string& utf8) {
    if (InputField* field = Focused()) {
        field->Insert(utf8);
    }
}

std::string InputRouter::CheckTappable(const Node& node) {
    if (node.IsDestroyed() || !node.IsActiveSelf()) {
        return "not active";
    }
    if (!node.IsVisible()) {
        return "hidden";
    }
    auto* button = node.Get<Button>();
    if (!button) {
        return "no button";
    }
    if (!button->interactable) {
        return "not interactable";
    }
    return "";
}

bool InputRouter::Tap(Node& node) {
    // Counted before the check, so a refused tap also changes PressCount.
    ++pressCount_;
    if (!CheckTappable(node).empty()) {
        return false;
    }
    // The check above guarantees a Button here. No hit test is made, so a button covered by
    // another node is clicked as well.
    node.Get<Button>()->Click();
    return true;
}

}  // namespace manna
