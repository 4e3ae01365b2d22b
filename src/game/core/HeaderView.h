#pragma once

namespace manna {

// The diamond header of a play screen, as the common dialogs see it: they refresh it after a
// grant and light its particle effect while diamonds fly in. The screen that shows a header
// sets `current` while it lives; null when the screen has none.
class HeaderView {
public:
    static HeaderView* current;

    virtual ~HeaderView();
    // Shows the balance again and tells the screen that props and diamonds changed.
    virtual void Refresh() = 0;
    virtual void SetParticleState(bool on) = 0;
};

}  // namespace manna
