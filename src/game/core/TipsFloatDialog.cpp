/*
 * Floats a one-line tip upward and hides it again; isFloating is set when a tip starts and cleared
 * in EndFloat, and calls made in between return at once.
 */
#include "game/core/TipsFloatDialog.h"

#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"

namespace manna {

void TipsFloatDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TipImage);
    MANNA_BIND(binder, TipText);
}

void TipsFloatDialog::Start() {
    // FloatTip and EndFloat both put the image back here, so this must run before the first tip.
    TipImagePos = TipImage->position;
}

void TipsFloatDialog::FloatTip(const std::string& desc) {
    if (isFloating) {
        return;
    }
    isFloating = true;
    TipText->text = desc;
    TipImage->position = TipImagePos;
    TipImage->SetActive(true);
    GetNode()->SetActive(true);
    Sequence rise;
    rise.AppendInterval(kStandSeconds)
        .Append(Tween::LocalMoveTo(TipImage->Handle(), TipImagePos + Vec2{0, kRise}, kRiseSeconds))
        .AppendCallback([this] { EndFloat(); });
    // Without a running sequence its last callback never comes, and isFloating would stay true and
    // block later tips.
    if (TweenSystem::instance->Play(rise, scope) == kNoTween) {
        EndFloat();
    }
}

void TipsFloatDialog::EndFloat() {
    TipImage->SetActive(false);
    TipImage->position = TipImagePos;
    Hide();
    isFloating = false;
}

}  // namespace manna
