#pragma once

// A small world for the screen tests, with every manager a running game has: the headless
// engine stepped frame by frame, the player store on memory with the packaged English content
// and levels, the game's clock (a fake one) and random source, silent audio, analytics and
// opened addresses into a journal, and an ad service the test answers by hand. Each feature's
// tests register their screens.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/NullAudio.h"
#include "engine/SceneManager.h"
#include "engine/ScreenContext.h"
#include "game/core/AdGateway.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/CoreFeature.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/HeaderView.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/JournalUrlOpener.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "support/HeadlessSteps.h"

namespace manna::gametest {

using teststeps::kFrame;
inline const char* const kAssets = MANNA_TEST_DATA_DIR "/../../assets";

// Rewarded videos wait until the test pays, fails or closes them early; with ready false they
// fail at once. Interstitials report `interstitialShown` and keep their close and fail actions.
class FakeAds : public AdGateway {
public:
    bool ShowRewardVideo(VideoType type, std::function<void()> overEvent,
                         std::function<void()> failEvent,
                         std::function<void()> cancelEvent) override {
        videos.push_back(type);
        if (!ready) {
            if (failEvent) {
                failEvent();
            }
            return false;
        }
        paid = std::move(overEvent);
        failed = std::move(failEvent);
        cancelled = std::move(cancelEvent);
        return true;
    }
    // The pending video was watched to the end / could not be shown / was closed early.
    void Pay() { End(paid); }
    void Fail() { End(failed); }
    void Close() { End(cancelled); }
    bool ShowAdInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                            const std::string& placeName) override {
        interstitials.push_back(placeName);
        if (!interstitialShown) {
            if (failedEvent) {
                failedEvent();
            }
            return false;
        }
        interstitialClose = std::move(closeEvent);
        return true;
    }
    void ShowBanner() override { ++banners; }
    bool IsNoAds() const override { return false; }
    int GetAdsWatchCount() const override { return 0; }
    bool AddAdsWatchCount() override { return true; }
    DateTime GetNoAdsTime() const override { return {}; }
    int GetDropAdCount(int type) override { return type == 1002 ? hintDrops : deleteDrops; }
    void MinusDropAdCount(int type) override { --(type == 1002 ? hintDrops : deleteDrops); }

    bool ready = true;
    bool interstitialShown = false;
    std::vector<VideoType> videos;
    std::vector<std::string> interstitials;
    std::function<void()> paid;
    std::function<void()> failed;
    std::function<void()> cancelled;
    std::function<void()> interstitialClose;
    int banners = 0;
    int hintDrops = 3;
    int deleteDrops = 3;

private:
    // Ends the pending video with one of its endings; the others are dropped with it.
    void End(std::function<void()>& ending) {
        ASSERT_TRUE(paid) << "no video is playing";
        std::function<void()> fn = std::move(ending);
        paid = failed = cancelled = nullptr;
        if (fn) {
            fn();
        }
    }
};

// Records the payloads of one bus key.
struct BusRecorder {
    void On(int, EventPayload* payload) { payloads.push_back(payload ? *payload : EventPayload{}); }
    std::vector<EventPayload> payloads;
};

class GameWorld : public ::testing::Test {
protected:
    GameWorld() {
        Log::SetStderr(false);
        Random::instance = &random;
        UrlOpener::instance = &opener;
        std::string error;
        EXPECT_TRUE(engine.Init(error)) << error;
        CoreFeature::RegisterLayoutComponents();
        LanguageManager::RegisterLayoutComponents();
        language.Start([this] { data.InitGameInfo(); });
        data.ads = &ads;
        // An empty screen: a root with its screen context, where tests place parts.
        engine.Scenes().Register("Plain", [](std::string&) {
            auto root = std::make_unique<Node>("Plain");
            root->Add<ScreenContext>();
            return root;
        });
    }
    ~GameWorld() override {
        engine.Scenes().Unload();
        Node::CollectGarbage();
        EnumEventSystem::Instance().Clear();
        if (Random::instance == &random) {
            Random::instance = nullptr;
        }
        if (UrlOpener::instance == &opener) {
            UrlOpener::instance = nullptr;
        }
        Log::SetStderr(true);
    }

    // Loads a scene ("Main" for the play screen, "Plain" for an empty one).
    void Load(const std::string& scene) {
        engine.Scenes().Load(scene);
        engine.Scenes().ApplyPending();
        ASSERT_EQ(engine.Scenes().CurrentName(), scene);
    }
    Node& Scene() { return *engine.Scenes().Current(); }
    // The part T of the current screen (through its screen context); null when it has none.
    template <class T>
    T* Part() {
        ScreenContext* screen = ScreenContext::Of(Scene());
        return screen ? screen->Get<T>() : nullptr;
    }

    template <class T>
    T& Dialog() {
        return teststeps::Dialog<T>(Scene());
    }
    // Game time advances the fake clock with it.
    void Run(float seconds) { teststeps::Run(engine, seconds, &clock); }
    void Tap(Button* button) { teststeps::Tap(engine, button); }
    std::vector<std::string> Events() const { return teststeps::EventNames(journal); }
    // The addresses handed to the system, in order.
    std::vector<std::string> OpenedUrls() const {
        std::vector<std::string> urls;
        for (const auto& e : journal.Entries()) {
            if (e.backend == "system" && e.name == "open-url") {
                urls.push_back(e.params.value("url", ""));
            }
        }
        return urls;
    }

    // Sets the progress cursor.
    void SetCursor(int chapter, int level) {
        data.SetCurrentChapter(chapter);
        data.SetCurrentLevel(level);
    }

    MainThreadQueue queue;
    Engine engine{EngineConfig{true, kAssets, {}, 450, 800, "Manna", false}, queue};
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    // The game's random source, as the App's; a test may seed it.
    Random random;
    EventJournal journal{{}};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SdkManager sdk{{nullptr, &analytics, nullptr, nullptr}};
    DataManager data{store, clock, sdk,
                     DataManagerTemplate::Load(std::string(kAssets) + "/config/DataManager.json")};
    LanguageManager language{store, std::string(kAssets) + "/content"};
    NullAudio audioBackend;
    AudioManager audio{store, audioBackend, random,
                       AudioConfig::Load(std::string(kAssets) + "/config/AudioManager.json")};
    // Addresses the game opens land in the journal as "system" "open-url".
    JournalUrlOpener opener{journal, clock, queue};
    FakeAds ads;
};

}  // namespace manna::gametest
