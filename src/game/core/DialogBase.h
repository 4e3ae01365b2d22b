#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/LayoutScreen.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/TweenSystem.h"
#include "game/core/VideoType.h"
#include "platform/Log.h"

namespace manna {

class Button;
class LayoutBinder;

// Base of the game's dialogs: a full-canvas root named after the class with a dimming
// background (PanelImage) and a body (BackImage), both optional, and the entrance every
// dialog shares. A dialog is hidden, not destroyed, when closed.
class DialogBase : public Behaviour {
public:
    // Draw order of dialog roots: above every screen element.
    static constexpr int kDialogDrawOrder = 100;

    Node* PanelImage = nullptr;
    Node* BackImage = nullptr;

    // Subclasses call this first from their own Bind.
    void Bind(LayoutBinder& binder);
    void Start() {}

    // Opens the dialog with the entrance: the background fades in from 0.2 while the body
    // pops in (0 -> 1.01 -> 0.98 -> 1); then runs showEvent, when given.
    void ShowPanelEvent(std::function<void()> showEvent = {});
    // Deactivates the root and takes the dialog off its screen's dialog stack. Stops an
    // entrance and item pop-ins still running, so their callbacks (showEvent, a breathing
    // start) never run on a closed dialog.
    virtual void Hide();
    bool IsShown() const;
    // Shown and holding the play screen's countdown (SetPlayPaused(true) without a resume).
    bool HoldsPlay() const { return m_bPlayPaused && IsShown(); }
    // Whether a dialog of the screen is open / holds play (read from its dialog stack).
    static bool AnyShown(const Node& sceneRoot);
    static bool AnyHoldsPlay(const Node& sceneRoot);

    // A modal dialog goes on its screen's dialog stack and takes the input while on top; a
    // floating tip is not modal.
    virtual bool IsModal() const { return true; }
    // What Back (Esc, a phone's back) taps on this dialog when it is on top: its close or
    // cancel button; null when the dialog cannot be closed that way.
    virtual Button* BackButton() const { return nullptr; }
    // Back on the open dialog: taps BackButton when it is shown and can be tapped.
    virtual void OnBack();
    // What Enter taps on this dialog when it is on top: the button a player expects (Retry,
    // Next, Claim, OK); null when the dialog has none.
    virtual Button* DefaultButton() const { return nullptr; }
    // Enter on the open dialog: taps DefaultButton when it is shown and can be tapped.
    virtual void OnEnter();
    // The top dialog of its screen takes Esc (Back) and Enter; other keys go on.
    bool OnKey(const KeyEvent& key) override;
    // A dialog that pays or spends diamonds shows them on the screen's one counter, the head
    // bar's: while it is on top the counter is drawn above it (see DialogStack).
    virtual bool ShowsBalance() const { return false; }

    // Builds the layout T::kLayout with its controller T, adds it to parent hidden and
    // returns the controller; null with the reason (also logged) on a load error. The
    // dialog joins the screen of parent (its context and dialog stack).
    template <class T>
    static T* Create(Node& parent, std::string& error) {
        T* created = nullptr;
        std::unique_ptr<Node> root =
            BuildFromLayout<T>(T::kLayout, error, &created, &ScreenOf(parent));
        if (!root) {
            Log::Error("DialogBase:Create", error);
            return nullptr;
        }
        root->SetActive(false);
        parent.AddChild(std::move(root));
        return created;
    }

protected:
    // Activates the root and puts the dialog on top of its screen's dialog stack; every way
    // of showing a dialog goes through here.
    void Open();
    // Stops the entrance tweens of a previous opening; true when one was still running.
    bool KillEntrance();

    // The pop-in of one element: scale 0, after delay grow to 1.2 in 0.4 s, then 1 in 0.1 s;
    // then end. A null item runs end at once. Hiding the dialog stops it.
    TweenId ScaleItem(Node* item, float delay, std::function<void()> end = {});
    // A call after seconds of game time; dropped with the dialog.
    void After(float seconds, std::function<void()> fn);
    // Tells the play screen to stop (true) or resume its countdown, once per change.
    void SetPlayPaused(bool paused);
    // Shows the new balance in the screen's header, when the screen has one.
    void RefreshHeader();
    // Where flown diamonds land (world units): the header's diamond; on a screen without a
    // header the top-right corner of the canvas, where the head bar keeps it.
    Vec2 BalanceTarget();
    // Requests a rewarded video for this dialog. While one is pending another request asks
    // for nothing (false); the answers are dropped once the dialog is gone. Every ending
    // clears the pending request, then runs its handler, once: paid when the video was
    // watched to its reward, failed when none could be shown (a refusal at once included),
    // cancelled when it was closed early.
    bool RequestVideo(VideoType type, std::function<void()> paid, std::function<void()> failed = {},
                      std::function<void()> cancelled = {});
    bool IsVideoPending() const { return m_bVideoPending; }

private:
    // Taps button when it is shown and can be tapped.
    static void TapIfReady(Button* button);
    // The context of parent's screen, made on its root when the root has none (a bare test).
    static ScreenContext& ScreenOf(Node& parent);

    TweenId m_fadeId = kNoTween;
    TweenId m_popId = kNoTween;
    std::vector<TweenId> m_itemPops;
    bool m_bPlayPaused = false;
    bool m_bVideoPending = false;
};

}  // namespace manna
