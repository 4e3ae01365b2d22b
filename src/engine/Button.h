#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace manna {

// A tappable node. A tap reaches the topmost active, interactable button under the point
// (by draw order). A button that is not interactable swallows the tap and looks disabled.
class Button : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    // Tint multiplied over the node's visuals while not interactable.
    Color disabledTint{150, 150, 150, 255};
    // Squeeze while pressed, for feedback.
    float pressedScale = 0.95f;
    bool pressed = false;

    void Click() {
        if (interactable && onClick) {
            onClick();
        }
    }
};

}  // namespace manna
