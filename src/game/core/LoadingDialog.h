#pragma once

#include "game/core/DialogBase.h"

namespace manna {

// The busy indicator: a spinner over a dimmed screen.
class LoadingDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "LoadingDialog";
    // Degrees per second, clockwise.
    static constexpr float kSpinSpeed = -150.0f;

    Node* ImgLoad = nullptr;

    void Bind(LayoutBinder& binder);
    void Start() {}

    // Shown at once, without the entrance: it is a status, not a message.
    void Show();

    // Spins on unscaled time, so the indicator keeps turning while the game is frozen.
    void Update(float dt, float unscaledDt) override;
    bool IsAnimating() const override { return IsShown(); }
    // Endless: drawn at the reduced frame rate while nothing else moves.
    bool IsAmbient() const override { return true; }
};

}  // namespace manna
