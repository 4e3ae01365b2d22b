#pragma once

#include "engine/Component.h"
#include "engine/Lifetime.h"

namespace manna {

struct KeyEvent;

// Base of screen controllers and dialogs: a component with a per-frame step, an action scope
// for its tweens, delayed calls and listeners, and the keyboard. Work registered with scope
// is cancelled when the behaviour (with its node) is destroyed.
class Behaviour : public Component {
public:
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

protected:
    ActionScope scope;
};

}  // namespace manna
