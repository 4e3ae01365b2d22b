/*
 * Drives a headless engine and a simulated ad SDK together and checks what a player would see, tap
 * and hear back while an ad is up. The tests change the SDK's state; the overlay picks that up on
 * a later engine step and puts a TestAd or TestBanner node under the current scene's root. So a
 * step has to follow each show, hide or close before the node tree is inspected. Callbacks from
 * the SDK append their names to one shared list, which lets a test check both which ones came and
 * in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/InputRouter.h"
#include "engine/KeyEvent.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/ads/TestAdOverlay.h"
#include "game/core/LanguageManager.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAdSdk.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kAssets = MANNA_TEST_DATA_DIR "/../../assets";
const std::string kUnit = "rewarded-unit";
const std::string kInterUnit = "inter-unit";

// A headless engine with two plain scenes, each a full-canvas root with a button in the
// middle, and the simulated SDK with its overlay.
class TestAdOverlayTest : public ::testing::Test {
protected:
    TestAdOverlayTest() {
        Log::SetStderr(false);
        EngineConfig config;
        config.headless = true;
        config.audio = false;
        config.assetsDir = kAssets;
        engine = std::make_unique<Engine>(config, queue);
        std::string error;
        if (!engine->Init(error)) {
            ADD_FAILURE() << error;
        }
        // Both scenes have the same tree and differ only in the root's name, so a test can tell
        // which one the overlay is attached to.
        for (const char* name : {"Game", "Other"}) {
            engine->Scenes().Register(name, [this, name](std::string&) {
                auto root = std::make_unique<Node>(name);
                root->size = {720, 1280};
                Node& button = root->CreateChild("BtGame");
                // The button gets no position and so sits on the canvas middle, where Click(0, 0)
                // hits it.
                button.size = {300, 120};
                button.Add<Button>().onClick = [this] { ++gameTaps; };
                return root;
            });
        }
        Go("Game");
        language.Start({});
        overlay = std::make_unique<TestAdOverlay>(*engine, ads, &queue);

        AdSdk::RewardedCallbacks r;
        r.displayed = Note("displayed");
        r.hidden = Note("hidden");
        r.receivedReward = Note("receivedReward");
        // Only the callbacks set here reach the list. An interstitial records nothing but
        // "hidden", which is why its test expects that single entry.
        ads.SetRewardedCallbacks(r);
        AdSdk::InterstitialCallbacks i;
        i.hidden = Note("hidden");
        ads.SetInterstitialCallbacks(i);
    }
    ~TestAdOverlayTest() override {
        // The overlay was built on the engine, so it goes first. Resetting both here also ends
        // them before the members they were given are destroyed.
        overlay.reset();
        engine.reset();
        Log::SetStderr(true);
    }

    AdSdk::Callback Note(std::string name) {
        // The name is captured by value because the callback runs long after Note has returned.
        return [this, name](const AdInfo&) { calls.push_back(name); };
    }
    void Go(const std::string& scene) {
        engine->Scenes().Load(scene);
        engine->Step(kFrame);
    }
    void Run(float seconds) {
        // Rounding keeps a quotient that falls just short of a whole number from losing a frame:
        // Run(2.0f) is 120 steps.
        long frames = std::lround(seconds / kFrame);
        for (long f = 0; f < frames; ++f) {
            engine->Step(kFrame);
        }
    }
    Node* Root() { return engine->Scenes().Current(); }
    Node* Find(const std::string& path) { return Root() ? Root()->FindPath(path) : nullptr; }
    std::string TextOf(const std::string& path) {
        Node* node = Find(path);
        Text* text = node ? node->Get<Text>() : nullptr;
        // A missing node or text gives a marker with its path, so a comparison fails with a
        // readable message and no null is followed.
        return text ? text->text : "<missing " + path + ">";
    }
    // Loads the rewarded unit and shows it; the overlay appears with the next frame.
    void ShowRewarded(const std::string& placement) {
        ads.LoadRewarded(kUnit);
        // One frame more than the load delay, so that the unit is ready when it is checked.
        Run(ads.loadDelay + kFrame);
        // A fatal failure here leaves only this helper, not the test that called it, so callers
        // still check that the ad node exists.
        ASSERT_TRUE(ads.IsRewardedReady(kUnit));
        ads.ShowRewarded(kUnit, placement);
        engine->Step(kFrame);
    }
    void Click(float x, float y) {
        engine->PointerDown(x, y);
        engine->PointerUp(x, y);
    }

    // Declared before the engine, which keeps using it, so it is destroyed after the engine.
    MainThreadQueue queue;
    std::unique_ptr<Engine> engine;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedAdSdk ads{journal, clock};
    // The player's texts of the placements.
    MemoryKeyValueStore store;
    LanguageManager language{store, std::string(kAssets) + "/content"};
    std::unique_ptr<TestAdOverlay> overlay;
    std::vector<std::string> calls;
    int gameTaps = 0;
};

TEST_F(TestAdOverlayTest, ARewardedVideoCoversTheGameCountsDownAndClosesEarlyWithoutPay) {
    // A scale other than 1 shows that closing the ad restores the earlier value and not simply the
    // normal speed.
    engine->timeScale = 0.5f;
    LogCapture log;
    ShowRewarded("freecoins");
    Node* ad = Find("TestAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->Parent(), Root());
    EXPECT_TRUE(ad->IsVisible());
    EXPECT_EQ(ad->EffectiveDrawOrder(), TestAdOverlay::kAdDrawOrder);
    EXPECT_EQ(engine->timeScale, 0.0f) << "the game stops under the ad";
    EXPECT_EQ(TextOf("TestAd/TextKind"), "Rewarded video");
    // What the video pays, not the placement's internal name (that stays in the log).
    EXPECT_EQ(TextOf("TestAd/TextPlacement"), "Reward: free diamonds");
    EXPECT_THAT(log.At(LogLevel::Info), Contains(HasSubstr("'freecoins'")));
    EXPECT_EQ(TextOf("TestAd/TextCountdown"), "5");
    EXPECT_THAT(TextOf("TestAd/TextHint"), HasSubstr("Closing now gives no reward"));

    // Two seconds take the countdown from 5 to 3 although the time scale is 0, so the ad runs on
    // unscaled frame time.
    Run(2.0f);
    EXPECT_EQ(TextOf("TestAd/TextCountdown"), "3");
    int unhandledKeys = 0;
    engine->onUnhandledKey = [&](const KeyEvent&) { ++unhandledKeys; };
    Click(0, 0);  // on the game's button, under the ad
    engine->Key(KeyEvent{Key::Space});
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(unhandledKeys, 0) << "the ad takes the keyboard";

    Node* close = Find("TestAd/BtClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(InputRouter::Tap(*close));
    engine->Step(kFrame);
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_FALSE(overlay->IsAdOnScreen());
    EXPECT_EQ(engine->timeScale, 0.5f) << "the time scale from before the ad";
    // No "receivedReward" appears, because the ad was closed with about three seconds left.
    EXPECT_THAT(calls, ElementsAre("displayed", "hidden"));
    Click(0, 0);
    engine->Key(KeyEvent{Key::Space});
    EXPECT_EQ(gameTaps, 1);
    EXPECT_EQ(unhandledKeys, 1);
    // The handler refers to a local counter, while the engine lives on until the fixture is
    // destroyed.
    engine->onUnhandledKey = nullptr;
}

TEST_F(TestAdOverlayTest, AVideoWatchedToTheEndPaysAndFollowsTheGameToANewScene) {
    ShowRewarded("wheel");
    // Half a second past the countdown the ad is still up, as it waits to be closed when
    // autoFinish is not set.
    Run(5.5f);
    EXPECT_EQ(TextOf("TestAd/TextCountdown"), "0");
    EXPECT_THAT(TextOf("TestAd/TextHint"), HasSubstr("Reward earned"));

    Go("Other");
    engine->Step(kFrame);  // the overlay moves over with the frame after the switch
    Node* ad = Find("TestAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->Parent(), Root());
    EXPECT_EQ(Root()->Name(), "Other");

    engine->Key(KeyEvent{Key::Back});  // the back key closes the ad like BtClose
    engine->Step(kFrame);
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_EQ(engine->timeScale, 1.0f);
    // The reward is reported when the video has run out, ahead of the closing.
    EXPECT_THAT(calls, ElementsAre("displayed", "receivedReward", "hidden"));
}

TEST_F(TestAdOverlayTest, InAScenarioTheAdEndsByItselfAndAnInterstitialSaysSo) {
    ads.autoFinish = true;
    ads.adLength = 2.0f;
    ads.LoadInterstitial(kInterUnit);
    Run(ads.loadDelay + kFrame);
    ads.ShowInterstitial(kInterUnit, "chaping");
    engine->Step(kFrame);
    EXPECT_EQ(TextOf("TestAd/TextKind"), "Interstitial");
    EXPECT_EQ(TextOf("TestAd/TextCountdown"), "2");
    EXPECT_THAT(TextOf("TestAd/TextHint"), HasSubstr("close this ad at any time"));
    // Together with the step after the show, this is 121 frames, just past the two seconds of
    // adLength, and no close was tapped.
    Run(2.0f);
    EXPECT_EQ(Find("TestAd"), nullptr);
    EXPECT_THAT(calls, ElementsAre("hidden"));
}

TEST_F(TestAdOverlayTest, TheBannerStripSitsAtTheBottomOfEveryScene) {
    ads.CreateBanner("banner-unit");
    ads.ShowBanner("banner-unit");
    engine->Step(kFrame);
    Node* banner = Find("TestBanner");
    ASSERT_NE(banner, nullptr);
    // The canvas is 1280 high with its origin in the middle, so its bottom edge is at -640. A
    // strip 100 high resting on it has its centre at -640 + 50 = -590.
    EXPECT_NEAR(banner->CanvasPosition().y, -590.0f, 0.5f);
    EXPECT_EQ(banner->size.x, 720.0f);
    EXPECT_EQ(banner->size.y, 100.0f);
    Click(0, -600);  // the strip takes its own taps
    // The second click lands outside the strip and counts: unlike a full-screen ad, a banner
    // leaves the rest of the scene playable.
    Click(0, 0);
    EXPECT_EQ(gameTaps, 1);

    Go("Other");
    engine->Step(kFrame);  // the strip moves over with the frame after the switch
    ASSERT_NE(Find("TestBanner"), nullptr);
    EXPECT_EQ(Find("TestBanner")->Parent(), Root());

    ads.HideBanner("banner-unit");
    engine->Step(kFrame);
    EXPECT_EQ(Find("TestBanner"), nullptr);
    EXPECT_FALSE(overlay->IsBannerOnScreen());
}

}  // namespace
}  // namespace manna
