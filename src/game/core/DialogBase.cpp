/*
 * Runs the life of a dialog: the entrance tweens, the hand-over to the screen's dialog stack, the
 * keys, item pop-ins and rewarded video requests. Opening stops what is left of an earlier
 * entrance, shows the root, joins the stack if modal and then starts the tweens, whose ids are
 * kept so that Hide can stop them. Deferred work is tied to the dialog's scope, since answers and
 * timers may come after the dialog is gone.
 */
#include "game/core/DialogBase.h"

#include "engine/Button.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/HeaderView.h"

namespace manna {

namespace {

// The head bar's diamond, design pixels in from the canvas's top-right corner.
constexpr Vec2 kBalanceInset{202.0f, 48.0f};

}  // namespace

void DialogBase::Bind(LayoutBinder& binder) {
    MANNA_BIND_OPTIONAL(binder, PanelImage);
    MANNA_BIND_OPTIONAL(binder, BackImage);
}

void DialogBase::ShowPanelEvent(std::function<void()> showEvent) {
    KillEntrance();
    if (PanelImage) {
        PanelImage->alpha = 0.2f;
    }
    Open();
    if (BackImage) {
        // Kept out of sight while the first tween brings its scale to 0; the callback after that
        // tween shows it, so the body grows from nothing instead of flashing at full size.
        BackImage->SetActive(false);
    }
    TweenSystem& tweens = *TweenSystem::instance;
    if (PanelImage) {
        Sequence fade;
        fade.Append(Tween::FadeTo(PanelImage->Handle(), 1.0f, 0.2f));
        m_fadeId = tweens.Play(fade, scope);
    }
    if (!BackImage) {
        // With no body there is no pop to wait for: showEvent runs before this call returns, while
        // the background may still be fading.
        if (showEvent) {
            showEvent();
        }
        return;
    }
    NodeHandle body = BackImage->Handle();
    Sequence pop;
    // The steps take 0.12 + 0.24 + 0.15 + 0.12 = 0.63 s, and showEvent follows the last one.
    pop.Append(Tween::ScaleTo(body, 0.0f, 0.12f).SetEase(Ease::InOutCubic))
        .AppendCallback([this] { BackImage->SetActive(true); })
        .Append(Tween::ScaleTo(body, 1.01f, 0.24f).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(body, 0.98f, 0.15f).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(body, 1.0f, 0.12f).SetEase(Ease::InOutCubic));
    if (showEvent) {
        pop.AppendCallback(std::move(showEvent));
    }
    m_popId = tweens.Play(pop, scope);
}

void DialogBase::Hide() {
    // An entrance that ran to its end has already left these values, so only an interrupted one
    // needs them set.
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
    for (TweenId id : m_itemPops) {
        TweenSystem::instance->Kill(id);
    }
    m_itemPops.clear();
    GetNode()->SetActive(false);
    if (DialogStack* stack = DialogStack::Find(*GetNode())) {
        stack->Remove(*this);
    }
}

void DialogBase::Open() {
    GetNode()->SetActive(true);
    // A modal dialog dims the screen under it, which stays as it was while it is open.
    GetNode()->freezesBelow = IsModal() && PanelImage;
    if (IsModal()) {
        DialogStack::Of(*GetNode()).Push(*this);
    }
}

void DialogBase::TapIfReady(Button* button) {
    if (button && button->interactable && button->GetNode()->IsVisible()) {
        button->Click();
    }
}

void DialogBase::OnBack() {
    TapIfReady(BackButton());
}

void DialogBase::OnEnter() {
    TapIfReady(DefaultButton());
}

// Key repeats are ignored, so holding Esc does not close a pile of dialogs one after another. The
// return value tells whether the key was taken.
bool DialogBase::OnKey(const KeyEvent& key) {
    if (key.repeat || (key.key != Key::Escape && key.key != Key::Enter)) {
        return false;
    }
    DialogStack* stack = DialogStack::Find(*GetNode());
    if (!stack || stack->Top() != this) {
        return false;
    }
    return key.key == Key::Escape ? stack->Back() : stack->Enter();
}

ScreenContext& DialogBase::ScreenOf(Node& parent) {
    if (ScreenContext* screen = ScreenContext::Of(parent)) {
        return *screen;
    }
    return parent.Root()->GetOrAdd<ScreenContext>();
}

bool DialogBase::AnyShown(const Node& sceneRoot) {
    const DialogStack* stack = DialogStack::Find(sceneRoot);
    return stack && stack->AnyShown();
}

bool DialogBase::AnyHoldsPlay(const Node& sceneRoot) {
    const DialogStack* stack = DialogStack::Find(sceneRoot);
    return stack && stack->AnyHoldsPlay();
}

bool DialogBase::IsShown() const {
    return GetNode() && GetNode()->IsActiveSelf();
}

bool DialogBase::KillEntrance() {
    TweenSystem& tweens = *TweenSystem::instance;
    // Has to be read before the kills, after which neither tween would count as running.
    bool running = tweens.IsActive(m_fadeId) || tweens.IsActive(m_popId);
    tweens.Kill(m_fadeId);
    tweens.Kill(m_popId);
    m_fadeId = kNoTween;
    m_popId = kNoTween;
    return running;
}

TweenId DialogBase::ScaleItem(Node* item, float delay, std::function<void()> end) {
    if (!item) {
        if (end) {
            end();
        }
        return kNoTween;
    }
    // Set at once and not by the tween, so the item stays invisible during the delay. With a delay
    // of 0.3 the pop ends, and end runs, at 0.8 s.
    item->scale = {0, 0};
    Sequence pop;
    pop.AppendInterval(delay)
        .Append(Tween::ScaleTo(item->Handle(), 1.2f, 0.4f).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(item->Handle(), 1.0f, 0.1f).SetEase(Ease::InOutCubic));
    if (end) {
        pop.AppendCallback(std::move(end));
    }
    TweenId id = TweenSystem::instance->Play(pop, scope);
    // Drops the ids of finished pops, so the list does not grow while a dialog stays open and
    // plays many of them.
    std::erase_if(m_itemPops, [](TweenId t) { return !TweenSystem::instance->IsActive(t); });
    m_itemPops.push_back(id);
    return id;
}

void DialogBase::After(float seconds, std::function<void()> fn) {
    Scheduler::instance->Delay(scope, seconds, std::move(fn));
}

void DialogBase::RefreshHeader() {
    if (HeaderView* header = ScreenPart<HeaderView>()) {
        header->Refresh();
    }
}

Vec2 DialogBase::BalanceTarget() {
    HeaderView* header = ScreenPart<HeaderView>();
    if (Node* diamond = header ? header->DiamondTarget() : nullptr) {
        return diamond->WorldPosition();
    }
    const Node& root = *GetNode();
    // Measured from the root's centre: a 1280 x 720 root gives (640 - 202, 360 - 48) = (438, 312)
    // design pixels, which are then scaled to world units.
    Vec2 corner{root.size.x / 2 - kBalanceInset.x, root.size.y / 2 - kBalanceInset.y};
    return root.WorldPosition() + corner * (1.0f / kPixelsPerWorldUnit);
}

void DialogBase::SetPlayPaused(bool paused) {
    if (paused == m_bPlayPaused) {
        return;
    }
    m_bPlayPaused = paused;
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, paused ? 1 : 0);
}

bool DialogBase::RequestVideo(VideoType type, std::function<void()> paid,
                              std::function<void()> failed, std::function<void()> cancelled) {
    if (m_bVideoPending) {
        return false;
    }
    // Set before the request because an ending may run inside ShowRewardVideo; set afterwards, it
    // would stay true and block later requests.
    m_bVideoPending = true;
    // The ad service answers later, possibly after this dialog is gone.
    OwnerRef alive = scope.Ref();
    // Wraps a handler so that it does nothing once the dialog is gone. The flag is cleared before
    // the handler runs, which lets the handler request another video.
    auto ending = [this, alive](std::function<void()> handler) {
        return [this, alive, handler = std::move(handler)] {
            if (alive.Alive()) {
                m_bVideoPending = false;
                if (handler) {
                    handler();
                }
            }
        };
    };
    // Kept in a variable because it is needed twice: a copy goes to the ad call, and this one
    // serves a refusal below.
    std::function<void()> failEnding = ending(std::move(failed));
    bool shown = DataManager::instance->ShowRewardVideo(type, ending(std::move(paid)), failEnding,
                                                        ending(std::move(cancelled)));
    // A flag still set means no ending has run yet. If the call already reported the failure
    // itself, the flag is false and the failed handler is not run a second time.
    if (!shown && m_bVideoPending) {
        failEnding();  // refused without an answer: it ends as failed all the same, once
    }
    return shown;
}

}  // namespace manna
