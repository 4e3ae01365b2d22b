#include "game/core/DialogBase.h"

#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace manna {

void DialogBase::Bind(LayoutBinder& binder) {
    MANNA_BIND_OPTIONAL(binder, PanelImage);
    MANNA_BIND_OPTIONAL(binder, BackImage);
}

void DialogBase::ShowPanelEvent(std::function<void()> showEvent) {
    KillEntrance();
    if (PanelImage) {
        PanelImage->alpha = 0.2f;
    }
    GetNode()->SetActive(true);
    if (BackImage) {
        BackImage->SetActive(false);
    }
    TweenSystem* tweens = TweenSystem::instance;
    if (!tweens) {
        // No animation running (a bare test world): open in the final state at once.
        Log::Error("DialogBase:ShowPanelEvent", "no tween system; opening without entrance");
        if (PanelImage) {
            PanelImage->alpha = 1.0f;
        }
        if (BackImage) {
            BackImage->scale = {1, 1};
            BackImage->SetActive(true);
        }
        if (showEvent) {
            showEvent();
        }
        return;
    }
    if (PanelImage) {
        Sequence fade;
        fade.Append(Tween::FadeTo(PanelImage->Handle(), 1.0f, 0.2f));
        m_fadeId = tweens->Play(fade, scope);
    }
    if (!BackImage) {
        if (showEvent) {
            showEvent();
        }
        return;
    }
    NodeHandle body = BackImage->Handle();
    Sequence pop;
    pop.Append(Tween::ScaleTo(body, 0.0f, 0.12f).SetEase(Ease::InOutCubic))
        .AppendCallback([this] { BackImage->SetActive(true); })
        .Append(Tween::ScaleTo(body, 1.01f, 0.24f).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(body, 0.98f, 0.15f).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(body, 1.0f, 0.12f).SetEase(Ease::InOutCubic));
    if (showEvent) {
        pop.AppendCallback(std::move(showEvent));
    }
    m_popId = tweens->Play(pop, scope);
}

void DialogBase::Hide() {
    if (KillEntrance()) {
        // Leave the body as the entrance would have, for whoever shows the root again.
        if (PanelImage) {
            PanelImage->alpha = 1.0f;
        }
        if (BackImage) {
            BackImage->scale = {1, 1};
            BackImage->SetActive(true);
        }
    }
    GetNode()->SetActive(false);
}

bool DialogBase::IsShown() const {
    return GetNode() && GetNode()->IsActiveSelf();
}

bool DialogBase::KillEntrance() {
    bool running = false;
    if (TweenSystem* tweens = TweenSystem::instance) {
        running = tweens->IsActive(m_fadeId) || tweens->IsActive(m_popId);
        tweens->Kill(m_fadeId);
        tweens->Kill(m_popId);
    }
    m_fadeId = kNoTween;
    m_popId = kNoTween;
    return running;
}

}  // namespace manna
