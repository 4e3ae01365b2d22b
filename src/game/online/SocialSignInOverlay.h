#pragma once

#include <string>

#include "engine/FrameListener.h"
#include "engine/NodeHandle.h"

namespace manna {

class Button;
class Engine;
class LayoutBinder;
class MainThreadQueue;
class SimulatedSocialSdk;
class Text;

// The simulated social network's sign-in on screen. Every frame it steps the SDK on unscaled
// time and mirrors its pending sign-in: while one waits, the full-screen "SocialSignIn" layout
// sits on top of the current scene (taking every tap and key; Esc cancels) with the game's
// time scale at 0, as the phone's SDK covers the game; it goes, and the time scale comes back,
// when the sign-in ends. Continue signs in as the desktop's account, Cancel cancels.
class SocialSignInOverlay : public FrameListener {
public:
    static constexpr const char* kLayout = "SocialSignIn";
    static constexpr int kDrawOrder = 1000;
    // The account Continue signs in with.
    static constexpr const char* kDesktopAccount = "desktop-player";

    SocialSignInOverlay(Engine& engine, SimulatedSocialSdk& social,
                        MainThreadQueue* redraw = nullptr);
    ~SocialSignInOverlay() override;
    SocialSignInOverlay(const SocialSignInOverlay&) = delete;
    SocialSignInOverlay& operator=(const SocialSignInOverlay&) = delete;

    void OnFrame(float dt, float unscaledDt) override;
    bool IsOnScreen() const { return root_.Get() != nullptr; }

    // Fields of the layout, valid while IsOnScreen().
    Node* SocialSignIn = nullptr;
    Text* TextPermissions = nullptr;
    Text* TextHint = nullptr;
    Button* BtContinue = nullptr;
    Button* BtCancel = nullptr;

    void Bind(LayoutBinder& binder);

private:
    bool Build(Node& sceneRoot);
    void Drop();
    void Cover(bool covered);
    void RequestRedraw();

    Engine& engine_;
    SimulatedSocialSdk& social_;
    MainThreadQueue* redraw_;
    NodeHandle root_;
    bool covering_ = false;
    float savedTimeScale_ = 1.0f;
    bool layoutFailed_ = false;
};

}  // namespace manna
