#include "app/App.h"

#include <chrono>

#include "app/DemoController.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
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
    engine_.reset();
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
