#include "app/App.h"

#include <chrono>

#include "app/DemoController.h"
#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventManager.h"
#include "game/core/FaithEventManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedSocialSdk.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/SystemClock.h"

namespace manna {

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
    if (instance == this) {
        instance = nullptr;
    }
}

void App::OpenDataDir() {
    const auto& dir = options_.dataDir;
    dataDirWritable_ = FileSystem::MakeDirs(dir) && FileSystem::IsWritableDir(dir);
    if (dataDirWritable_) {
        Log::OpenFile(dir / kLogFile);
        store_ = SqliteKeyValueStore::Open(dir / kStoreFile);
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
    social_ = std::make_unique<SimulatedSocialSdk>(*journal_, *clock_);
    analytics_ = std::make_unique<SimulatedAnalyticsSdk>(*journal_, *clock_);
    cloud_ = std::make_unique<SimulatedCloudAnalytics>(*journal_, *clock_);
    attribution_ = std::make_unique<SimulatedAttributionSdk>(*journal_, *clock_);
    sdk_ = std::make_unique<SdkManager>(
        SdkManager::Providers{social_.get(), analytics_.get(), cloud_.get(), attribution_.get()});

    const auto& assets = options_.assetsDir;
    data_ = std::make_unique<DataManager>(
        *store_, *clock_, *sdk_, DataManagerTemplate::Load(assets / "config" / "DataManager.json"));
    language_ = std::make_unique<LanguageManager>(*store_, assets / "content");
    language_->mirror = [this](const std::string& key, int value) {
        sdk_->SavePlayerData(key, value);
    };
    language_->Start([this] { data_->InitGameInfo(); });
    audio_ =
        std::make_unique<AudioManager>(*store_, engine_->Audio(), *random_,
                                       AudioConfig::Load(assets / "config" / "AudioManager.json"));
    engine_->AddFrameListener(data_.get());
    engine_->AddFrameListener(audio_.get());

    LanguageManager::RegisterLayoutComponents();
    CoreDialogs::RegisterLayoutComponents();
    CoreDialogs::RegisterOpeners();
}

void App::DestroyManagers() {
    if (engine_) {
        engine_->RemoveFrameListener(audio_.get());
        engine_->RemoveFrameListener(data_.get());
    }
    // The audio manager holds the engine's audio backend: it goes before the engine.
    audio_.reset();
    language_.reset();
    data_.reset();
    sdk_.reset();
    attribution_.reset();
    cloud_.reset();
    analytics_.reset();
    social_.reset();
}

void App::RegisterScenes() {
    SceneManager& scenes = engine_->Scenes();
    scenes.Register("Demo", [](std::string& error) { return DemoController::Build(error); });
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
