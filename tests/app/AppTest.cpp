// The App's start-up: its features in order and the clean world it leaves, scenes that build
// from their layouts, the home screen's registered side buttons, and a data directory that
// cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/App.h"
#include "app/GameFeatures.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FrameListener.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/Feature.h"
#include "game/core/FeatureContext.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "game/rewards/LuckyWheelManager.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// The options shared by these tests: no window or sound, a data directory of the test's own, and a
// fixed seed so that runs can be repeated. Tests change single fields, such as firstScene or
// features, before they build the App.
AppOptions Headless(const std::filesystem::path& dir) {
    AppOptions options;
    options.headless = true;
    options.audio = false;
    options.dataDir = dir;
    options.seed = 1;
    return options;
}

TEST(AppTest, StartsAtTheFirstSceneAndClearsItsInstanceWhenGone) {
    Log::SetStderr(false);
    // Declared outside the App's block, so the directory is still there when the files are checked
    // after the App has gone.
    TempDir temp;
    auto dir = temp.Path();
    {
        App app(Headless(dir));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        EXPECT_EQ(App::instance, &app);
        EXPECT_EQ(Engine::instance, &app.GetEngine());
        EXPECT_EQ(app.GetEngine().Scenes().CurrentName(), App::kDefaultScene);
        app.GetEngine().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(App::instance, nullptr);
    EXPECT_EQ(Engine::instance, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / App::kStoreFile));
    EXPECT_TRUE(std::filesystem::exists(dir / App::kLogFile));
    Log::SetStderr(true);
}

TEST(AppTest, ManagersStartInOrderAreSteppedEachFrameAndLeaveACleanWorld) {
    Log::SetStderr(false);
    TempDir temp;
    // Lives outside the App's block because the listener bound to it below stays registered until
    // the App goes.
    struct Probe {
        void OnEvent(int, EventPayload*) {}
    } probe;
    {
        // Chapter play: the home screen's idle interstitial would hold game time.
        AppOptions options = Headless(temp.Path());
        options.firstScene = "Main";
        App app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        // These are fatal checks since the lines below go through the instances.
        ASSERT_NE(SdkManager::instance, nullptr);
        ASSERT_NE(DataManager::instance, nullptr);
        ASSERT_NE(LanguageManager::instance, nullptr);
        ASSERT_NE(AudioManager::instance, nullptr);
        // Localization let the store pick the packaged levels.
        ASSERT_NE(DataManager::instance->LevelAsset, nullptr);
        EXPECT_NE(DataManager::instance->GetLevelData(1, 1, 1), nullptr);
        EXPECT_EQ(LanguageManager::instance->GetTextById(0), "Level ");

        DataManager::instance->levelCD = true;
        // 61 * 60 = 3660 steps of 1/60 s make 61 seconds of game time. The flag set above can only
        // be false afterwards if something is really stepped each frame.
        for (int i = 0; i < 61 * 60; ++i) {
            app.GetEngine().Step(1.0f / 60.0f);
        }
        EXPECT_FALSE(DataManager::instance->levelCD);
        // Left registered on purpose: the App has to clear it away, and SendEvent returning false
        // after the block shows that no listener is left.
        EnumEventSystem::RegisterEvent(EnumEvent::Prop,
                                       EventListener::Bind(&probe, &Probe::OnEvent));
    }
    EXPECT_EQ(SdkManager::instance, nullptr);
    EXPECT_EQ(DataManager::instance, nullptr);
    EXPECT_EQ(LanguageManager::instance, nullptr);
    EXPECT_EQ(AudioManager::instance, nullptr);
    EXPECT_FALSE(EnumEventSystem::SendEvent(EnumEvent::Prop));
    Log::SetStderr(true);
}

// What a probe feature saw of the game's managers: which were up.
struct Seen {
    // The order of these fields matters, since Now() and the expected values in the tests fill
    // them by position: sdk, sdkStarted, data, wheel, audio.
    bool sdk = false;
    bool sdkStarted = false;
    bool data = false;
    bool wheel = false;
    bool audio = false;
    static Seen Now() {
        // The instance is tested before IsInited is read, so a snapshot can be taken when no
        // manager exists, before start-up or late in the shutdown.
        return {SdkManager::instance != nullptr,
                SdkManager::instance && SdkManager::instance->IsInited,
                DataManager::instance != nullptr, LuckyWheelManager::instance != nullptr,
                AudioManager::instance != nullptr};
    }
    // Compares all five flags, so a single EXPECT_EQ checks a whole snapshot.
    bool operator==(const Seen&) const = default;
};

// Makes a probe manager (in the services step or the registration step) that is stepped
// every frame and records what was up when it was made and when it went. The records live
// with the test: the feature goes with the App.
class ProbeFeature : public Feature {
public:
    struct Record {
        Seen atMade;
        Seen atGone;
        int frames = 0;
        // A default id stands for no thread, so a LoadAhead that was never called can be told from
        // one that ran.
        std::thread::id aheadOn;  // the thread LoadAhead ran on, with the assets it was given
        std::filesystem::path aheadAssets;
        bool aheadBeforeMade = false;
    };

    // Keeps a reference to the record, which must therefore outlive the App and the probe: the
    // probe writes to it for the last time in its destructor.
    ProbeFeature(bool inServices, Record& record) : inServices_(inServices), record_(record) {}
    void LoadAhead(const AheadContext& ahead) override {
        record_.aheadOn = std::this_thread::get_id();
        record_.aheadAssets = ahead.options.assetsDir;
        // True only if LoadAhead ran before Make. The field starts as false, so a LoadAhead that
        // is never called fails the test as well.
        record_.aheadBeforeMade = !made_;
    }
    // AddServices and Register both look at inServices_, and exactly one of them makes the probe,
    // so each feature has one probe from one known step.
    void AddServices(FeatureContext& context) override {
        if (inServices_) {
            Make(context);
        }
    }
    void Register(FeatureContext& context) override {
        if (!inServices_) {
            Make(context);
        }
    }

private:
    struct Probe : FrameListener {
        explicit Probe(Record& r) : record(r) {}
        // Taken during destruction, so it shows which managers still stood at the moment this
        // probe was torn down.
        ~Probe() override { record.atGone = Seen::Now(); }
        void OnFrame(float, float) override { ++record.frames; }
        Record& record;
    };

    void Make(FeatureContext& context) {
        made_ = true;
        // Taken before the probe is built, so it holds just what earlier features have set up.
        record_.atMade = Seen::Now();
        context.AddFrameListener(context.Make<Probe>(record_));
    }

    bool inServices_;
    Record& record_;
    bool made_ = false;
};

TEST(AppTest, FeaturesStartInOrderAndGoInReverseLeavingEmptyRegistries) {
    Log::SetStderr(false);
    TempDir temp;
    // Probes before the game's features (in the services step), right after the outside
    // services (in the registration step) and after every feature.
    ProbeFeature::Record first;
    ProbeFeature::Record afterServices;
    ProbeFeature::Record last;
    AppOptions options = Headless(temp.Path());
    options.features = [&] {
        std::vector<std::unique_ptr<Feature>> features = GameFeatures();
        // This insert has to come before the one at the front, which shifts every index by one.
        // With game features A, B, C the list becomes A, afterServices, B, C and then first, A,
        // afterServices, B, C, last.
        features.insert(features.begin() + 1, std::make_unique<ProbeFeature>(false, afterServices));
        features.insert(features.begin(), std::make_unique<ProbeFeature>(true, first));
        features.push_back(std::make_unique<ProbeFeature>(false, last));
        return features;
    };
    const Seen none;
    const Seen all{true, true, true, true, true};
    {
        App app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        EXPECT_FALSE(DialogOpeners::Names().empty());
        EXPECT_FALSE(HomeEntries::All().empty());
        EXPECT_EQ(first.atMade, none);
        // The outside services have started before the player store exists.
        EXPECT_EQ(afterServices.atMade, (Seen{true, true, false, false, false}));
        EXPECT_EQ(last.atMade, all);
        // Each read its files first, on another thread, given the game's assets.
        for (const ProbeFeature::Record* record : {&first, &afterServices, &last}) {
            EXPECT_TRUE(record->aheadBeforeMade);
            // Two checks are needed: the first rules out that nothing ran, the second that it ran
            // on the test's own thread.
            EXPECT_NE(record->aheadOn, std::thread::id{});
            EXPECT_NE(record->aheadOn, std::this_thread::get_id());
            EXPECT_TRUE(std::filesystem::is_directory(record->aheadAssets / "layouts"));
        }
        app.GetEngine().Step(1.0f / 60.0f);
        app.GetEngine().Step(1.0f / 60.0f);
        // Exactly two frames for two steps: listeners are called once per step, and Start itself
        // has not run a frame for them.
        EXPECT_EQ(first.frames, 2);
        EXPECT_EQ(last.frames, 2);
    }
    // Last made, first gone: the probe after every feature goes while all are up, the one
    // before them once every manager is gone.
    EXPECT_EQ(last.atGone, all);
    // Matches what this probe saw when it was made: the data, wheel and audio managers have
    // already gone, while the SDK made ahead of it is still up and started.
    EXPECT_EQ(afterServices.atGone, (Seen{true, true, false, false, false}));
    EXPECT_EQ(first.atGone, none);
    // Nothing the App registered is left for the next one.
    EXPECT_TRUE(DialogOpeners::Names().empty());
    EXPECT_TRUE(HomeEntries::All().empty());
    // The loader is new and knows nothing of the App's own, so the component name could only be
    // found if a registration shared between loaders had survived. The error text shows that it
    // did not.
    LayoutLoader layouts(temp.Path());
    LayoutLoader::Result breathing = layouts.LoadFromString(
        "Breathing", R"({"name": "Breathing", "components": {"BreathObject": {}}})");
    EXPECT_NE(breathing.error.find("unknown component 'BreathObject'"), std::string::npos)
        << breathing.error;
    Log::SetStderr(true);
}

// A feature still to come that registers the home screen's task button.
class TaskButtonFeature : public Feature {
public:
    // Keeps a reference to the test's counter, which is declared before the App and so outlives
    // it.
    explicit TaskButtonFeature(int& taps) : taps_(taps) {}
    void Register(FeatureContext& context) override {
        (void)context;
        // The callback captures this feature, so the entry must not be used once the feature has
        // gone. The App empties the entries when it goes.
        HomeEntries::Register(
            {"BtTask", nullptr, nullptr, [this](const HomeEntries::Screen&) { ++taps_; }});
    }

private:
    int& taps_;
};

TEST(AppTest, TheHomeScreenShowsTheRegisteredSideButtonsAndHidesTheOthers) {
    Log::SetStderr(false);
    TempDir temp;
    int taps = 0;
    AppOptions options = Headless(temp.Path());
    options.features = [&] {
        std::vector<std::unique_ptr<Feature>> features = GameFeatures();
        features.push_back(std::make_unique<TaskButtonFeature>(taps));
        return features;
    };
    App app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    // Past the loading view of the first visit.
    for (int i = 0; i < 3 * 60; ++i) {
        app.GetEngine().Step(1.0f / 60.0f);
    }
    Node& home = *app.GetEngine().Scenes().Current();
    for (const char* name : {"BtTask", "BtLuckyWheel", "BtNoAds", "BtFaith", "BtChallenge",
                             "BtCollect", "BtLinkora"}) {
        EXPECT_TRUE(home.Find(name)->IsVisible()) << name;
    }
    // The node is in the home screen's tree, as Find has to return it here, but it stays hidden.
    for (const char* name : {"BtMoreGames"}) {
        EXPECT_FALSE(home.Find(name)->IsVisible()) << name;
    }
    // Clicks the component directly, without pointer input, so only the link from the button to
    // the registered callback is tested.
    home.Find("BtTask")->Get<Button>()->Click();
    EXPECT_EQ(taps, 1);
    Log::SetStderr(true);
}

TEST(AppTest, UnknownFirstSceneIsAClearError) {
    Log::SetStderr(false);
    TempDir temp;
    auto dir = temp.Path();
    AppOptions options = Headless(dir);
    options.firstScene = "Nowhere";
    // The App is destroyed after a failed Start here, so its destructor has to cope with a
    // start-up that stopped halfway.
    App app(options);
    std::string error;
    EXPECT_FALSE(app.Start(error));
    EXPECT_EQ(error, "scene Nowhere could not be loaded (see the log)");
    Log::SetStderr(true);
}

TEST(AppTest, UnwritableDataDirRunsOnMemoryAndSaysSo) {
    // A regular file where the directory should be: even root cannot use it.
    Log::SetStderr(false);
    TempDir temp;
    auto dir = temp.Path();
    auto blocked = dir / "not-a-dir";
    FILE* f = std::fopen(blocked.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("player data must stay untouched", f);
    std::fclose(f);

    std::vector<std::string> lines;
    // Added before the App is built so that errors from its start-up are caught. It writes to a
    // local vector and is removed before that goes out of scope.
    int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) {
            lines.push_back(line);
        }
    });
    {
        App app(Headless(blocked));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        // With no usable directory the store still has to return what was set during the run.
        app.Store().SetInt("Coins", 3);
        EXPECT_EQ(app.Store().GetInt("Coins"), 3);
        app.GetEngine().Step(1.0f / 60.0f);
    }
    Log::RemoveSink(sink);
    ASSERT_FALSE(lines.empty());
    // The data directory has to be the first error logged, ahead of anything that follows from it.
    EXPECT_NE(lines[0].find("[App:DataDir] " + blocked.string() + ": not a writable directory"),
              std::string::npos)
        << lines[0];
    // The file that stood in the way is untouched.
    EXPECT_EQ(std::filesystem::file_size(blocked), 31u);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace manna

namespace manna {
namespace {

// A started App for each test. When Start fails in SetUp, the fatal failure keeps the test body
// from running on a half-built world.
class AppWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        dir_ = temp_.Path();
        app_ = std::make_unique<App>(Headless(dir_));
        std::string error;
        ASSERT_TRUE(app_->Start(error)) << error;
    }
    void TearDown() override {
        // The App goes while logging is still silenced and before the temporary directory it
        // writes to, which is declared first and so destroyed last.
        app_.reset();
        Log::SetStderr(true);
    }
    Engine& engine() { return app_->GetEngine(); }

    TempDir temp_;
    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
};

TEST_F(AppWorld, EveryPackagedLayoutLoadsAndEverySceneBinds) {
    auto layouts = App::PackagedAssetsDir() / "layouts";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(layouts)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++seen;
        // Load takes the layout's name without directory or extension, hence the stem.
        auto result = engine().Layouts().Load(entry.path().stem().string());
        EXPECT_TRUE(result) << result.error;
    }
    // Without this an empty directory would pass, as the loop would have checked nothing.
    EXPECT_GT(seen, 0);
    for (const std::string& scene : engine().Scenes().Names()) {
        engine().Scenes().Load(scene);
        engine().Step(1.0f / 60.0f);
        // A scene that fails to build does not become the current one, so comparing the names
        // finds it.
        EXPECT_EQ(engine().Scenes().CurrentName(), scene) << "scene " << scene << " did not build";
    }
}

TEST_F(AppWorld, LeavingASceneCancelsItsPendingWork) {
    Node* root = engine().Scenes().Current();
    ASSERT_NE(root, nullptr);
    int fired = 0;
    Node& child = root->CreateChild("Waiting");
    // One delay belongs to a child and one to the root, so both kinds of owner are covered. Either
    // would fire after half a second if its node stayed alive.
    engine().GetScheduler().Delay(child.Ref(), 0.5f, [&] { ++fired; });
    engine().GetScheduler().Delay(root->Ref(), 0.5f, [&] { ++fired; });
    NodeHandle handle = child.Handle();
    // Loads the scene that is already running. It still has to be rebuilt from new nodes, as the
    // empty handle below shows.
    engine().Scenes().Load(App::kDefaultScene);
    engine().Step(1.0f / 60.0f);
    EXPECT_FALSE(handle);
    // One second of steps, twice the delay, so work that was not cancelled would have fired by
    // now.
    for (int i = 0; i < 60; ++i) {
        engine().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(fired, 0);
}

TEST(AppTest, ReadOnlyDataDirStillReadsTheSavedProgress) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    Log::SetStderr(false);
    TempDir temp;
    // A subdirectory that does not exist yet; the first App creates it and leaves 42 saved there.
    auto dir = temp.Path() / "data";
    {
        App app(Headless(dir));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        app.Store().SetInt("Coins", 42);
    }
    // Mode 0555 allows listing and reading but no writing, so the saved file can be opened and
    // nothing in the directory created or replaced.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    {
        App app(Headless(dir));
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        app.GetEngine().Step(1.0f / 60.0f);
        EXPECT_EQ(app.Store().GetInt("Coins"), 42);
        // This value must stay in memory only: the third App below has to read 42 again.
        app.Store().SetInt("Coins", 7);
    }
    // Write permission comes back for the next App, and because files cannot be deleted from a
    // directory without it.
    chmod(dir.c_str(), 0755);
    App app(Headless(dir));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(app.Store().GetInt("Coins"), 42);
    Log::SetStderr(true);
}

}  // namespace
}  // namespace manna
