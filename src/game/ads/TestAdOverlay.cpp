/*
 * Keeps the screen in step with the simulated ad SDK by polling it. OnFrame steps the SDK, then
 * SyncAd and SyncBanner compare what it shows with the nodes that exist and build, rebuild or drop
 * the layouts to match. Taps and Esc are only passed on to the SDK; their effect on screen comes
 * back through a later sync. The node handles tell whether a layout still lives, and the bound
 * fields point into that layout, so they are cleared together with it.
 */
#include "game/ads/TestAdOverlay.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/core/LanguageManager.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SimulatedAdSdk.h"

namespace manna {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// On the ad's root: the keyboard belongs to the ad (Esc closes it, like the back button
// closes a phone's ad), and the window keeps drawing while the ad plays.
class TestAdKeys : public Behaviour {
public:
    explicit TestAdKeys(SimulatedAdSdk& ads) : ads_(ads) {}
    bool OnKey(const KeyEvent& key) override {
        // Key repeats are ignored, so holding the key down asks for one close only. Keys other
        // than Back do nothing but are still reported as handled below, which keeps them from the
        // game.
        if (key.key == Key::Back && !key.repeat) {
            ads_.CloseByPlayer();
        }
        return true;
    }
    bool IsAnimating() const override { return true; }

private:
    SimulatedAdSdk& ads_;
};

// Whole seconds as m:ss.
std::string MinutesSeconds(int seconds) {
    // Negative input counts as 0. 75 gives "1:15", and 5 gives "0:05" through the padding.
    seconds = seconds < 0 ? 0 : seconds;
    std::string ss = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

// The player's label of a placement ("Reward: free diamonds"); empty for one without (an
// interstitial's).
std::string PlacementLabel(const std::string& placement) {
    if (placement.empty() || !LanguageManager::instance) {
        return {};
    }
    return LanguageManager::instance->GetTextByKey(TestAdOverlay::kPlacementLabelPrefix + placement,
                                                   "");
}

void SetText(Text* text, const std::string& value) {
    // ShowState comes here on each frame of an ad, so the text is written only when it differs.
    if (text && text->text != value) {
        text->text = value;
    }
}

}  // namespace

// frames_ is declared last in the class, so the other members are initialized before the engine
// learns of this listener.
TestAdOverlay::TestAdOverlay(Engine& engine, SimulatedAdSdk& ads, MainThreadQueue* redraw)
    : engine_(engine), ads_(ads), redraw_(redraw), frames_(engine_.AddFrameListener(this)) {}

TestAdOverlay::~TestAdOverlay() {
    // Unregistered first, so that no frame can rebuild a layout while the rest is torn down. The
    // time scale is given back only if an ad was holding it at that moment.
    frames_.Reset();
    DropAd();
    DropBanner();
    if (pausing_) {
        engine_.timeScale = savedTimeScale_;
    }
}

void TestAdOverlay::BindAd(LayoutBinder& binder) {
    MANNA_BIND(binder, TestAd);
    MANNA_BIND(binder, TextKind);
    MANNA_BIND(binder, TextPlacement);
    MANNA_BIND(binder, TextCountdown);
    MANNA_BIND(binder, ImgCountdownRing);
    MANNA_BIND(binder, TextHint);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, ImgProgress);
    MANNA_BIND(binder, ImgPicture);
    MANNA_BIND(binder, ImgRippleA);
    MANNA_BIND(binder, ImgRippleB);
    MANNA_BIND(binder, ImgSun);
    MANNA_BIND(binder, TextVideoTime);
}

void TestAdOverlay::BindBanner(LayoutBinder& binder) {
    MANNA_BIND(binder, TestBanner);
}

void TestAdOverlay::OnFrame(float dt, float unscaledDt) {
    (void)dt;
    // Stepped before the syncs, so an ad that ends in this step also leaves the screen in this
    // frame. The scene is read afterwards for the same reason: the syncs work on the state after
    // the step.
    ads_.Advance(unscaledDt);
    Node* root = engine_.Scenes().Current();
    SyncAd(root);
    SyncBanner(root);
}

// --- the full-screen ad ------------------------------------------------------------------------

void TestAdOverlay::SyncAd(Node* sceneRoot) {
    const SimulatedAdSdk::ShownAd* ad = ads_.Current();
    if (!ad) {
        if (adRoot_) {
            DropAd();
            RequestRedraw();
        }
        // Checked apart from adRoot_, because the game is also paused while an ad has no overlay,
        // for example when there is no scene root yet.
        if (pausing_) {
            engine_.timeScale = savedTimeScale_;
            pausing_ = false;
        }
        // A failed layout is not tried again for the same ad; once no ad is shown, the next one
        // gets a new attempt.
        adLayoutFailed_ = false;
        return;
    }
    // The phone stops the game under an ad; the ad itself runs on unscaled time.
    if (!pausing_) {
        // Saved only on the first frame of the ad. Saving again later would store the 0 set below,
        // and the game would stay frozen after the ad.
        savedTimeScale_ = engine_.timeScale;
        pausing_ = true;
    }
    // Set on each frame of the ad, so a time scale the game sets meanwhile does not last.
    engine_.timeScale = 0.0f;
    if (!sceneRoot) {
        return;
    }
    Node* current = adRoot_.Get();
    // The overlay is a child of the scene root, so a scene change either destroys it or leaves it
    // under another parent. Both cases lead to a fresh build under the current root.
    if (!current || current->Parent() != sceneRoot) {
        DropAd();
        if (adLayoutFailed_ || !BuildAd(*sceneRoot)) {
            return;
        }
    }
    ShowState();
}

bool TestAdOverlay::BuildAd(Node& sceneRoot) {
    LayoutLoader::Result loaded = engine_.Layouts().Load(kAdLayout);
    std::string error = loaded.error;
    if (loaded) {
        LayoutBinder binder(*loaded.root, kAdLayout);
        BindAd(binder);
        error = binder.Ok() ? "" : binder.ErrorText();
    }
    // A load error and a binding error end up in the same string, so either one stops the build
    // before anything is attached to the scene.
    if (!error.empty()) {
        adLayoutFailed_ = true;
        Log::Error("TestAdOverlay:BuildAd", error);
        // Without the overlay the player could never close the ad: end it without pay.
        if (!ads_.autoFinish) {
            ads_.CloseByPlayer();
        }
        return false;
    }
    Node& root = *loaded.root;
    root.drawOrder = kAdDrawOrder;
    root.Add<TestAdKeys>(ads_);
    BtClose->onClick = [this] { ads_.CloseByPlayer(); };
    // The track's width is what ShowState takes as 100 percent. Without a parent the earlier value
    // stays, at first 0, which keeps the bar hidden.
    if (Node* track = ImgProgress->Parent()) {
        progressWidth_ = track->size.x;
    }
    // Taken before the next statement moves the root out of loaded and into the scene.
    adRoot_ = root.Handle();
    sceneRoot.AddChild(std::move(loaded.root));
    if (const SimulatedAdSdk::ShownAd* ad = ads_.Current()) {
        Log::Info("TestAdOverlay:BuildAd", "ad of placement '" + ad->placement + "' on screen");
    }
    return true;
}

void TestAdOverlay::DropAd() {
    if (Node* root = adRoot_.Get()) {
        root->Destroy();
    }
    adRoot_ = {};
    TestAd = nullptr;
    TextKind = TextPlacement = TextCountdown = TextHint = nullptr;
    ImgCountdownRing = nullptr;
    BtClose = nullptr;
    ImgProgress = ImgPicture = ImgRippleA = ImgRippleB = ImgSun = nullptr;
    TextVideoTime = nullptr;
}

// Needs a current ad and a built overlay, as neither is checked here; SyncAd calls it only after
// making sure of both.
void TestAdOverlay::ShowState() {
    const SimulatedAdSdk::ShownAd& ad = *ads_.Current();
    bool rewarded = ad.kind == SimulatedAdSdk::Kind::Rewarded;
    SetText(TextKind, rewarded ? "Rewarded video" : "Interstitial");
    // What the video pays, in the player's words; the placement's own name stays in the
    // log and the ad events.
    SetText(TextPlacement, PlacementLabel(ad.placement));

    float remaining = ad.Remaining();
    // Rounds up, so 4.2 seconds left reads 5 and the count reaches 0 only at the end. The small
    // offset absorbs float error: 5.00005 still reads 5, not 6.
    int seconds = static_cast<int>(std::ceil(remaining - 1e-4f));
    SetText(TextCountdown, std::to_string(seconds < 0 ? 0 : seconds));
    // With 3 of 15 seconds remaining, progress is 0.8 and the ring is filled to 0.2. An ad of
    // length 0 counts as complete, which also avoids dividing by zero.
    float progress = ad.length > 0 ? 1.0f - remaining / ad.length : 1.0f;
    ImgCountdownRing->fill = 1.0f - progress;

    if (!rewarded) {
        SetText(TextHint, "<color=#C9D4EA>You may close this ad at any time</color>");
    } else if (ad.RewardEarned()) {
        SetText(TextHint, "<color=#7DD89A>Reward earned: close the ad to collect it</color>");
    } else {
        SetText(TextHint, "<color=#F0A35E>Closing now gives no reward</color>");
    }

    // The progress bar grows from the track's left edge.
    ImgProgress->size.x = progressWidth_ * progress;
    // The position is that of the bar's centre, so it shifts as the bar grows. On a track of 400
    // at progress 0.25 the bar is 100 wide and sits at -150, which puts its left edge at -200,
    // that of the track.
    ImgProgress->position.x = (ImgProgress->size.x - progressWidth_) * 0.5f;
    ImgProgress->SetActive(ImgProgress->size.x >= 1.0f);

    // Played time is cut to whole seconds while the total is rounded up: 7.9 of 14.5 seconds shows
    // as 0:07 / 0:15.
    int played = static_cast<int>(ad.length - remaining);
    SetText(TextVideoTime, "\u25B6 " + MinutesSeconds(played) + " / " +
                               MinutesSeconds(static_cast<int>(std::ceil(ad.length))));
    PlayVideo(ad.elapsed, rewarded && ad.RewardEarned());
}

void TestAdOverlay::PlayVideo(float t, bool nudgeClose) {
    // A star that breathes and turns, sending out ripples, under a sun crossing the sky.
    float beat = std::sin(t * kTwoPi / 1.2f);
    float s = 1.0f + 0.08f * beat;
    ImgPicture->scale = {s, s};
    ImgPicture->rotation = -t * 24.0f;
    Node* ripples[] = {ImgRippleA, ImgRippleB};
    for (int i = 0; i < 2; ++i) {
        // The ripples run half a cycle apart. At t = 0.8 the first is at phase 0.5, with scale 1.3
        // and alpha 0.275, while the second restarts at scale 0.8 and alpha 0.55. Each has faded
        // to nothing before it jumps back.
        float phase = std::fmod(t / 1.6f + 0.5f * static_cast<float>(i), 1.0f);
        float grow = 0.8f + 1.0f * phase;
        ripples[i]->scale = {grow, grow};
        ripples[i]->alpha = 0.55f * (1.0f - phase);
    }
    float sweep = std::fmod(t / 6.0f, 1.0f);
    // A crossing takes 6 seconds from x -230 to 230; the height is 60 at both ends and 170
    // halfway, at t = 3.
    ImgSun->position = {-230.0f + 460.0f * sweep, 60.0f + 110.0f * std::sin(sweep * kTwoPi * 0.5f)};

    // Once a rewarded video has paid, the close button invites the tap.
    float nudge = nudgeClose ? 1.0f + 0.08f * std::fabs(beat) : 1.0f;
    if (Node* close = BtClose->GetNode()) {
        close->scale = {nudge, nudge};
    }
}

// --- the banner --------------------------------------------------------------------------------

void TestAdOverlay::SyncBanner(Node* sceneRoot) {
    if (!ads_.BannerVisible()) {
        if (bannerRoot_) {
            DropBanner();
            RequestRedraw();
        }
        // As with the ad, a failed layout is tried again only after the banner has been hidden
        // once.
        bannerLayoutFailed_ = false;
        return;
    }
    if (!sceneRoot || bannerLayoutFailed_) {
        return;
    }
    Node* current = bannerRoot_.Get();
    if (!current || current->Parent() != sceneRoot) {
        DropBanner();
        if (BuildBanner(*sceneRoot)) {
            // The strip has no animating behaviour like TestAdKeys to keep the window drawing, so
            // its arrival has to ask for a frame.
            RequestRedraw();
        }
    }
}

bool TestAdOverlay::BuildBanner(Node& sceneRoot) {
    LayoutLoader::Result loaded = engine_.Layouts().Load(kBannerLayout);
    std::string error = loaded.error;
    if (loaded) {
        LayoutBinder binder(*loaded.root, kBannerLayout);
        BindBanner(binder);
        error = binder.Ok() ? "" : binder.ErrorText();
    }
    if (!error.empty()) {
        bannerLayoutFailed_ = true;
        Log::Error("TestAdOverlay:BuildBanner", error);
        return false;
    }
    Node& root = *loaded.root;
    root.drawOrder = kBannerDrawOrder;
    // Taps on the strip are the banner's, not the game's below it.
    root.GetOrAdd<Button>().onClick = [this] { ads_.ClickBanner(); };
    bannerRoot_ = root.Handle();
    sceneRoot.AddChild(std::move(loaded.root));
    return true;
}

void TestAdOverlay::DropBanner() {
    if (Node* root = bannerRoot_.Get()) {
        root->Destroy();
    }
    bannerRoot_ = {};
    TestBanner = nullptr;
}

void TestAdOverlay::RequestRedraw() {
    if (redraw_) {
        // Anything queued keeps the window loop awake for one more drawn frame.
        redraw_->Post([] {});
    }
}

}  // namespace manna
