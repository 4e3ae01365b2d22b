/*
 * Spins the ImgLoad node for as long as updates arrive.
 */
#include "game/core/LoadingDialog.h"

#include <cmath>

#include "engine/LayoutBinder.h"

namespace manna {

void LoadingDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, ImgLoad);
}

void LoadingDialog::Show() {
    Open();
}

void LoadingDialog::Update(float dt, float unscaledDt) {
    (void)dt;
    // fmod keeps the sign and bounds the angle: -359 after 0.1 s becomes -374, stored as -14.
    ImgLoad->rotation = std::fmod(ImgLoad->rotation + kSpinSpeed * unscaledDt, 360.0f);
}

}  // namespace manna
