/*
 * Scales the body Bg up when a panel opens and down before it hides, running a caller's action at
 * the end of either. Both animations first kill the tweens on Bg, so that closing during the
 * pop-in leaves a single animation driving the scale.
 */
#include "game/faith/FaithBasePanel.h"

#include <utility>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "game/faith/FaithManager.h"

namespace manna {

void FaithBasePanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, Bg);
    binder.BindOptional(BtClose, "BtClose");
}

void FaithBasePanel::ShowWithAction(std::function<void()> overAction) {
    Open();
    if (BtClose) {
        // Set at each opening, as this base has no Start of its own; the call is virtual, so a
        // derived panel's override is used.
        BtClose->onClick = [this] { OnClickBtClose(); };
    }
    TweenSystem::instance->KillTarget(Bg->Handle());
    Bg->scale = {kClosedScale, kClosedScale};
    Sequence pop;
    pop.Append(Tween::ScaleTo(Bg->Handle(), kOvershoot, kPopSeconds))
        .Append(Tween::ScaleTo(Bg->Handle(), 1.0f, kSettleSeconds))
        .AppendCallback([action = std::move(overAction)] {
            if (action) {
                action();
            }
        });
    TweenSystem::instance->Play(pop, scope);
}

void FaithBasePanel::OnClickBtClose() {
    FaithManager::instance->PlaySound(FaithAudioType::Tap);
    CloseWithAnimation(nullptr);
}

void FaithBasePanel::CloseWithAnimation(std::function<void()> closed) {
    TweenSystem::instance->KillTarget(Bg->Handle());
    Sequence shrink;
    shrink.Append(Tween::ScaleTo(Bg->Handle(), kClosedScale, kPopSeconds))
        .AppendCallback([this, done = std::move(closed)] {
            // The panel stays open until the shrink has ended, and done finds it already hidden.
            Hide();
            if (done) {
                done();
            }
        });
    TweenSystem::instance->Play(shrink, scope);
}

}  // namespace manna
