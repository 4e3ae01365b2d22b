#pragma once

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/ScreenContext.h"

namespace manna {

struct KeyEvent;

// Base of screen controllers and dialogs: a component with a per-frame step, an action scope
// for its tweens, delayed calls and listeners, and the keyboard. Work registered with scope
// is cancelled as soon as the behaviour's node is destroyed, not only when it is freed.
class Behaviour : public Component {
public:
    // The screen this behaviour is a part of: handed over when its screen binds it, else
    // found through its node's root. Null outside a screen.
    ScreenContext* Screen() {
        if (!screen_ && GetNode()) {
            screen_ = ScreenContext::Of(*GetNode());
        }
        return screen_;
    }
    void SetScreen(ScreenContext* screen) { screen_ = screen; }
    // The part of type T of this behaviour's screen; null when the screen has none.
    template <class T>
    T* ScreenPart() {
        ScreenContext* screen = Screen();
        return screen ? screen->Get<T>() : nullptr;
    }

    bool WantsUpdate() const override { return true; }
    void Update(float dt, float unscaledDt) override {
        (void)dt;
        (void)unscaledDt;
    }
    // Keyboard for the current screen; return true when handled.
    virtual bool OnKey(const KeyEvent& key) {
        (void)key;
        return false;
    }

    // The node is destroyed: its scope's work stops at once, in this very frame.
    void OnDestroy() override { scope.Close(); }

protected:
    ActionScope scope;

private:
    ScreenContext* screen_ = nullptr;
};

}  // namespace manna
