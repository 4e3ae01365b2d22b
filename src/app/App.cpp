#include "app/App.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/FrameListener.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/ads/AdMediation.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/AdsDialogs.h"
#include "game/ads/ClickController.h"
#include "game/ads/TestAdOverlay.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventManager.h"
#include "game/core/FaithEventManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "game/home/HomeScreens.h"
#include "game/home/StartManager.h"
#include "game/play/PlayScreens.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/rewards/LuckyWheelManager.h"
#include "game/rewards/RewardsScreens.h"
#include "game/services/DebugConsole.h"
#include "game/services/SdkBootstrap.h"
#include "game/settings/SettingsScreens.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FileSystem.h"
#include "platform/JournalUrlOpener.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/NetworkMonitor.h"
#include "platform/Random.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedSocialSdk.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/SystemClock.h"
#include "platform/SystemUrlOpener.h"

namespace manna {

namespace {

// Steps the network probes on real time.
class ServiceFrames : public FrameListener {
public:
    explicit ServiceFrames(NetworkMonitor& network) : network_(network) {}
    void OnFrame(float dt, float unscaledDt) override {
        (void)dt;
        network_.Advance(unscaledDt);
    }

private:
    NetworkMonitor& network_;
};

}  // namespace

App* App::instance = nullptr;

std::filesystem::path App::PackagedAssetsDir() {
    if (const char* env = std::getenv("MANNA_ASSET_DIR")) {
        return env;
    }
    return MANNA_DEFAULT_ASSET_DIR;
}

App::App(AppOptions options) : options_(std::move(options)) {
    instance = this;
    if (options_.dataDir.empty()) {
        options_.dataDir = FileSystem::DefaultDataDir();
    }
    if (options_.assetsDir.empty()) {
        options_.assetsDir = PackagedAssetsDir();
    }
    queue_ = std::make_unique<MainThreadQueue>();
    if (options_.clock) {
        clock_ = options_.clock;
    } else {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    uint32_t seed = options_.seed.value_or(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    random_ = std::make_unique<Random>(seed);
    Random::instance = random_.get();
    OpenDataDir();
    http_ = std::make_unique<CurlHttpClient>(*queue_);
}

App::~App() {
    // Screens and managers go first, then the store commits what is left (unless killed).
    DestroyManagers();
    engine_.reset();
    // The buses outlive the App; a new game in this process starts with none of our listeners.
    EnumEventSystem::Instance().Clear();
    EventManager::Instance().Clear();
    FaithEventManager::Instance().Clear();
    http_.reset();
    // A killed process saves nothing more, not even what the teardown itself wrote.
    if (store_ && killed_) {
        store_->DiscardUnflushed();
    } else if (store_) {
        store_->Flush();
    }
    store_.reset();
    Log::CloseFile();
    if (Random::instance == random_.get()) {
        Random::instance = nullptr;
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void App::OpenDataDir() {
    const auto& dir = options_.dataDir;
    dataDirWritable_ = FileSystem::MakeDirs(dir) && FileSystem::IsWritableDir(dir);
    if (dataDirWritable_) {
        Log::OpenFile(dir / kLogFile);
        store_ = SqliteKeyValueStore::Open(dir / kStoreFile, *clock_);
    } else {
        Log::Error("App:DataDir",
                   dir.string() + ": not a writable directory; progress will not be saved");
        store_ = std::make_unique<MemoryKeyValueStore>();
    }
    if (options_.journal) {
        journal_ = options_.journal;
    } else {
        ownJournal_ = std::make_unique<EventJournal>(dataDirWritable_ ? dir / kEventsFile
                                                                      : std::filesystem::path{});
        journal_ = ownJournal_.get();
    }
}

void App::CreateManagers() {
    const auto& assets = options_.assetsDir;
    social_ = std::make_unique<SimulatedSocialSdk>(*journal_, *clock_, queue_.get());
    analytics_ = std::make_unique<SimulatedAnalyticsSdk>(*journal_, *clock_);
    cloud_ = std::make_unique<SimulatedCloudAnalytics>(*journal_, *clock_);
    attribution_ = std::make_unique<SimulatedAttributionSdk>(*journal_, *clock_);
    ads_ = std::make_unique<SimulatedAdSdk>(*journal_, *clock_);
    ads_->autoFinish = options_.scripted;
    // Headless runs record the addresses the game opens instead of opening them.
    if (options_.headless || options_.scripted) {
        urlOpener_ = std::make_unique<JournalUrlOpener>(*journal_, *clock_);
    } else {
        urlOpener_ = std::make_unique<SystemUrlOpener>();
    }
    UrlOpener::instance = urlOpener_.get();
    DataManagerTemplate settings =
        DataManagerTemplate::Load(assets / "config" / "DataManager.json");
    network_ = std::make_unique<NetworkMonitor>(*http_, settings.baseUrl);
    sdk_ = std::make_unique<SdkManager>(
        SdkManager::Providers{social_.get(), analytics_.get(), cloud_.get(), attribution_.get()},
        SdkManager::Environment{store_.get(), clock_});
    sdk_->networkProbe = [this] { return network_->Available(); };
    mediation_ = std::make_unique<AdMediation>(*sdk_, *ads_, attribution_.get(), social_.get());
    std::filesystem::path sdkConfig = options_.sdkConfigFile.empty()
                                          ? assets / "config" / "sdk_config.json"
                                          : options_.sdkConfigFile;
    bootstrap_ = std::make_unique<SdkBootstrap>(
        *sdk_, SdkBootstrap::Services{social_.get(), analytics_.get(), attribution_.get()}, *clock_,
        options_.dataDir, sdkConfig);
    bootstrap_->setTimeScale = [this](float scale) { engine_->timeScale = scale; };
    bootstrap_->Install();
    // The outside services start first; the home screen asks again, which changes nothing.
    sdk_->InitSdk();
    serviceFrames_ = std::make_unique<ServiceFrames>(*network_);
    // The test ad steps the simulated ad SDK and shows its ads over the game.
    testAds_ = std::make_unique<TestAdOverlay>(*engine_, *ads_, queue_.get());
    engine_->AddFrameListener(serviceFrames_.get());
    if (DebugConsole* console = bootstrap_->Console()) {
        engine_->AddFrameListener(console);
        engine_->onUnhandledKey = [console](const KeyEvent& key) {
            if (key.key == Key::F12 && !key.repeat) {
                console->Toggle();
            }
        };
    }

    data_ = std::make_unique<DataManager>(*store_, *clock_, *sdk_, std::move(settings));
    placement_ = std::make_unique<AdPlacement>(*sdk_, *store_, *clock_);
    data_->ads = placement_.get();
    clicks_ = std::make_unique<ClickController>(*data_);
    language_ = std::make_unique<LanguageManager>(*store_, assets / "content");
    language_->mirror = [this](const std::string& key, int value) {
        sdk_->SavePlayerData(key, value);
    };
    language_->Start([this] { data_->InitGameInfo(); });
    wheel_ = std::make_unique<LuckyWheelManager>(
        *store_, *clock_, LuckyWheelConfig::Load(assets / "config" / "LuckyWheelConfig.json"));
    audio_ =
        std::make_unique<AudioManager>(*store_, engine_->Audio(), *random_,
                                       AudioConfig::Load(assets / "config" / "AudioManager.json"));
    engine_->AddFrameListener(data_.get());
    engine_->AddFrameListener(audio_.get());
    engine_->AddFrameListener(clicks_.get());

    LanguageManager::RegisterLayoutComponents();
    CoreDialogs::RegisterLayoutComponents();
    CoreDialogs::RegisterOpeners();
    AdsDialogs::RegisterOpeners();
    PlayScreens::RegisterLayoutComponents();
    PlayScreens::RegisterOpeners();
    SettingsScreens::RegisterOpeners();
    RewardsScreens::RegisterLayoutComponents();
    RewardsScreens::RegisterOpeners();
    HomeScreens::RegisterOpeners();
}

void App::DestroyManagers() {
    if (engine_) {
        engine_->onUnhandledKey = nullptr;
        engine_->RemoveFrameListener(clicks_.get());
        engine_->RemoveFrameListener(audio_.get());
        engine_->RemoveFrameListener(data_.get());
        engine_->RemoveFrameListener(serviceFrames_.get());
        if (bootstrap_ && bootstrap_->Console()) {
            engine_->RemoveFrameListener(bootstrap_->Console());
        }
    }
    testAds_.reset();
    if (UrlOpener::instance == urlOpener_.get()) {
        UrlOpener::instance = nullptr;
    }
    urlOpener_.reset();
    // The audio manager holds the engine's audio backend: it goes before the engine.
    audio_.reset();
    wheel_.reset();
    language_.reset();
    clicks_.reset();
    if (data_) {
        data_->ads = nullptr;
    }
    placement_.reset();
    data_.reset();
    mediation_.reset();
    bootstrap_.reset();
    serviceFrames_.reset();
    sdk_.reset();
    network_.reset();
    ads_.reset();
    attribution_.reset();
    cloud_.reset();
    analytics_.reset();
    social_.reset();
}

void App::RegisterScenes() {
    SceneManager& scenes = engine_->Scenes();
    HomeScreens::RegisterScenes(scenes);
    PlayScreens::RegisterScenes(scenes);
}

bool App::Start(std::string& error) {
    EngineConfig config;
    config.headless = options_.headless;
    config.audio = options_.audio && !options_.headless;
    config.assetsDir = options_.assetsDir;
    engine_ = std::make_unique<Engine>(config, *queue_);
    if (!engine_->Init(error)) {
        return false;
    }
    engine_->onPause = [this](bool paused) {
        if (paused) {
            store_->Flush();
        }
        StartManager::OnApplicationPause(paused);
    };
    CreateManagers();
    RegisterScenes();
    std::string scene = options_.firstScene.empty() ? kDefaultScene : options_.firstScene;
    engine_->Scenes().Load(scene);
    engine_->Scenes().ApplyPending();
    if (engine_->Scenes().CurrentName() != scene) {
        error = "scene " + scene + " could not be loaded (see the log)";
        return false;
    }
    return true;
}

int App::Run() {
    engine_->Run();
    return 0;
}

void App::Kill() {
    killed_ = true;
    if (store_) {
        store_->DiscardUnflushed();
    }
}

}  // namespace manna
