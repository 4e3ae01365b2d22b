#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class LayoutBinder;
class Node;

// Base of the faith screen's pop-up panels (tasks, cards, a card received): the body Bg
// pops in when the panel opens and shrinks away when it closes. BtClose closes it.
class FaithBasePanel : public DialogBase {
public:
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kOvershoot = 1.2f;
    static constexpr float kSettleSeconds = 0.12f;
    static constexpr float kClosedScale = 0.01f;

    Node* Bg = nullptr;
    Button* BtClose = nullptr;

    Button* BackButton() const override { return BtClose; }

    void Bind(LayoutBinder& binder);

    // Opens with the pop-in, then runs overAction when given.
    void ShowWithAction(std::function<void()> overAction = {});
    // Tap sound, then the panel shrinks away and closes; closed runs after.
    virtual void OnClickBtClose();

protected:
    void CloseWithAnimation(std::function<void()> closed);
};

}  // namespace manna
