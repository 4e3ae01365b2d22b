#pragma once

namespace manna {

class Node;

// The diamond header of a screen, as the common dialogs see it: they refresh it after a grant
// and light its particle effect while diamonds fly in. Parts of a screen find it through their
// screen context (ScreenPart<HeaderView>()); a screen without one has none.
class HeaderView {
public:
    // The header of the scene being shown, for code outside the screens (the player store
    // after a payment); null when it has none.
    static HeaderView* OfCurrentScene();

    virtual ~HeaderView() = default;
    // Shows the balance again and tells the screen that props and diamonds changed.
    virtual void Refresh() = 0;
    virtual void SetParticleState(bool on) = 0;
    // The diamond icon of the balance, where flown diamonds land; null when there is none.
    virtual Node* DiamondTarget() const { return nullptr; }
    // Draws the balance with drawOrder (above a dialog that shows it); 0 puts it back in the
    // header. While raised it only shows the count: a tap on it does nothing.
    virtual void RaiseBalance(int drawOrder) { (void)drawOrder; }
};

}  // namespace manna
