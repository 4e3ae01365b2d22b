#pragma once

#include "engine/FrameListener.h"
#include "engine/FrameListenerRegistration.h"
#include "engine/NodeHandle.h"

namespace manna {

class Button;
class Engine;
class Image;
class LayoutBinder;
class MainThreadQueue;
class Node;
class SimulatedAdSdk;
class Text;

// The test ads of the simulated ad SDK on screen. Every frame it steps the SDK on unscaled
// time and mirrors its state: while an ad is shown, the full-screen "TestAd" layout sits on
// top of the current scene (swallowing taps and keys meant for the game, Esc closing like
// BtClose) with the game's time scale at 0, restored when the ad goes; while the banner is
// visible, the "TestBanner" strip sits at the bottom of every scene. Both are rebuilt on a new
// scene root. Registers itself with the engine for as long as it lives.
class TestAdOverlay : public FrameListener {
public:
    static constexpr const char* kAdLayout = "TestAd";
    static constexpr const char* kBannerLayout = "TestBanner";
    static constexpr int kAdDrawOrder = 1000;
    static constexpr int kBannerDrawOrder = 900;
    // Texts key of a placement's label for the player: this prefix and the placement name.
    static constexpr const char* kPlacementLabelPrefix = "adplace_";

    // redraw: the main-thread queue, used to wake the idle window loop when the overlay
    // changes without input (null in tests that step the engine themselves).
    TestAdOverlay(Engine& engine, SimulatedAdSdk& ads, MainThreadQueue* redraw = nullptr);
    ~TestAdOverlay() override;
    TestAdOverlay(const TestAdOverlay&) = delete;
    TestAdOverlay& operator=(const TestAdOverlay&) = delete;

    void OnFrame(float dt, float unscaledDt) override;

    bool IsAdOnScreen() const { return adRoot_.Get() != nullptr; }
    bool IsBannerOnScreen() const { return bannerRoot_.Get() != nullptr; }

    // Fields of the TestAd layout, valid while IsAdOnScreen().
    Node* TestAd = nullptr;
    Text* TextKind = nullptr;
    Text* TextPlacement = nullptr;
    Text* TextCountdown = nullptr;
    Image* ImgCountdownRing = nullptr;
    Text* TextHint = nullptr;
    Button* BtClose = nullptr;
    Node* ImgProgress = nullptr;
    // The "video".
    Node* ImgPicture = nullptr;
    Node* ImgRippleA = nullptr;
    Node* ImgRippleB = nullptr;
    Node* ImgSun = nullptr;
    Text* TextVideoTime = nullptr;
    // Field of the TestBanner layout, valid while IsBannerOnScreen().
    Node* TestBanner = nullptr;

    void BindAd(LayoutBinder& binder);
    void BindBanner(LayoutBinder& binder);

private:
    void SyncAd(Node* sceneRoot);
    void SyncBanner(Node* sceneRoot);
    bool BuildAd(Node& sceneRoot);
    bool BuildBanner(Node& sceneRoot);
    void DropAd();
    void DropBanner();
    // Puts the shown ad's state on the overlay.
    void ShowState();
    void PlayVideo(float t, bool nudgeClose);
    void RequestRedraw();

    Engine& engine_;
    SimulatedAdSdk& ads_;
    MainThreadQueue* redraw_;
    NodeHandle adRoot_;
    NodeHandle bannerRoot_;
    float progressWidth_ = 0;
    bool pausing_ = false;
    float savedTimeScale_ = 1.0f;
    bool adLayoutFailed_ = false;
    bool bannerLayoutFailed_ = false;
    FrameListenerRegistration frames_;
};

}  // namespace manna
