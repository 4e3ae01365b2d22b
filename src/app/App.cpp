/*
 * Builds the running game in two stages and takes it down again. The constructor readies what
 * needs no engine: paths, clock, random numbers, the data directory and the network client. Start
 * then makes the engine, lets the features load ahead on a second thread, joins it, registers the
 * features and loads the first scene. The store may still be opening on its own thread during all
 * this, so it is reached through OpenedStore until the features exist. Teardown runs from the
 * features down to the store, because features hold references to everything beneath them.
 */
#include "app/App.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "app/GameFeatures.h"
#include "app/GameFiles.h"
#include "app/QuitSignals.h"
#include "engine/Engine.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutLoader.h"
#include "engine/SceneManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventManager.h"
#include "game/core/FaithEventManager.h"
#include "game/core/Feature.h"
#include "game/core/FeatureContext.h"
#include "game/core/HomeEntries.h"
#include "game/home/StartManager.h"
#include "game/services/DebugConsole.h"
#include "game/services/SdkBootstrap.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FileSystem.h"
#include "platform/HeapTrim.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/NetworkMonitor.h"
#include "platform/Random.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/SimulatedSocialSdk.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/SystemClock.h"

namespace manna {

App* App::instance = nullptr;

std::filesystem::path App::PackagedAssetsDir() {
    return GameFiles::Locate().assetsDir;
}

// The order matters: OpenDataDir hands clock_ to the opening thread and reads options_.dataDir, so
// both are settled before it runs, and the network client needs the queue.
App::App(AppOptions options) : options_(std::move(options)) {
    instance = this;
    // The limit is 256 * 1024 = 262144 bytes, which is a 256 × 256 picture at four bytes a pixel.
    HeapTrim::MapBlocksFrom(kMappedBlockBytes);
    if (options_.dataDir.empty()) {
        options_.dataDir = FileSystem::DefaultDataDir();
    }
    if (options_.assetsDir.empty()) {
        GameFiles files = GameFiles::Locate();
        options_.assetsDir = files.assetsDir;
        // The generated directory is filled in only together with a located assetsDir. Beside a
        // given assetsDir an empty one stays empty, and FeatureOptionsOf resolves it through the
        // engine.
        if (options_.generatedDir.empty()) {
            options_.generatedDir = files.generatedDir;
        }
    }
    queue_ = std::make_unique<MainThreadQueue>();
    if (options_.clock) {
        clock_ = options_.clock;
    } else {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    // Being optional, a given seed of 0 counts as a seed; only an absent one falls back to the low
    // 32 bits of the clock's ticks.
    uint32_t seed = options_.seed.value_or(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    random_ = std::make_unique<Random>(seed);
    Random::instance = random_.get();
    OpenDataDir();
    http_ = std::make_unique<CurlHttpClient>(*queue_);
}

App::~App() {
    // Screens and managers go first, then the store commits what is left (unless killed).
    DestroyFeatures();
    // The feature context refers to the engine, so the engine goes only after DestroyFeatures.
    engine_.reset();
    // The buses outlive the App; a new game in this process starts with none of our listeners.
    EnumEventSystem::Instance().Clear();
    EventManager::Instance().Clear();
    FaithEventManager::Instance().Clear();
    http_.reset();
    // If Start failed early or never ran, the store is still in the future. Taking it waits for
    // the opening thread, so the store is closed here like any other.
    if (opening_.valid()) {
        OpenedStore();
    }
    // A killed process saves nothing more, not even what the teardown itself wrote.
    if (store_ && killed_) {
        store_->DiscardUnflushed();
    } else if (store_) {
        store_->Flush();
    }
    // The log file is still open while the store shuts down.
    store_.reset();
    Log::CloseFile();
    // A later App may have put its own generator here, so the pointer is cleared only while it is
    // still ours. The same holds for instance below.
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
        // The lambda copies the file path and the clock pointer and never touches the App, so the
        // other thread shares no members with this one. The clock must outlive the opening.
        Log::OpenFile(dir / kLogFile);
        // The store opens and checks itself on another thread while the window starts.
        auto open = [file = dir / kStoreFile, clock = clock_]() -> std::unique_ptr<KeyValueStore> {
            return SqliteKeyValueStore::Open(file, *clock);
        };
        try {
            opening_ = std::async(std::launch::async, open);
        } catch (const std::system_error&) {
            store_ = open();  // no thread to spare
        }
    } else {
        Log::Error("App:DataDir",
                   dir.string() + ": not a writable directory; progress will not be saved");
        // What was saved before still counts for this run.
        store_ = SqliteKeyValueStore::OpenReadOnly(dir / kStoreFile);
    }
    if (options_.journal) {
        journal_ = options_.journal;
    } else {
        ownJournal_ = std::make_unique<EventJournal>(dataDirWritable_ ? dir / kEventsFile
                                                                      : std::filesystem::path{});
        journal_ = ownJournal_.get();
    }
}

// Expects options the constructor has already completed. An empty firstScene becomes kDefaultScene
// here, so Start can compare against a real name.
FeatureOptions App::FeatureOptionsOf(const AppOptions& options) {
    FeatureOptions features;
    features.headless = options.headless;
    features.scripted = options.scripted;
    features.assetsDir = options.assetsDir;
    features.dataDir = options.dataDir;
    features.sdkConfigFile = options.sdkConfigFile;
    features.generatedDir = Engine::GeneratedDirFor(options.generatedDir);
    features.firstScene = options.firstScene.empty() ? kDefaultScene : options.firstScene;
    return features;
}

KeyValueStore& App::OpenedStore() {
    // get() waits for the opening thread and leaves the future invalid, so only the first call can
    // block. A store opened without a thread never had a valid future and is returned directly.
    if (opening_.valid()) {
        store_ = opening_.get();
    }
    return *store_;
}

void App::CreateFeatures(const FeatureOptions& options) {
    features_ = std::make_unique<FeatureContext>(OpenedStore(), *clock_, *random_, *journal_,
                                                 *queue_, *http_, *engine_, options);
    // Two passes, so that by the time any feature registers, the services of all features are
    // present, including those later in the list.
    for (const auto& feature : featureList_) {
        feature->AddServices(*features_);
    }
    for (const auto& feature : featureList_) {
        feature->Register(*features_);
    }
    // There may be no console. The handler keeps a bare pointer to it, which is why
    // DestroyFeatures drops the handler before the features; ignoring repeats makes a held F12
    // toggle once.
    if (DebugConsole* console = Bootstrap().Console()) {
        engine_->onUnhandledKey = [console](const KeyEvent& key) {
            if (key.key == Key::F12 && !key.repeat) {
                console->Toggle();
            }
        };
    }
}

// Also runs after a failed or skipped Start, when the engine and the context may be null.
void App::DestroyFeatures() {
    if (engine_) {
        engine_->onUnhandledKey = nullptr;
    }
    // The registries first: nothing reaches a manager through them while it goes.
    HomeEntries::Clear();
    DialogOpeners::Clear();
    LayoutLoader::ClearComponents();
    features_.reset();
    featureList_.clear();
}

// This and the three accessors below look in features_, so they may be called only once
// CreateFeatures has made it.
NetworkMonitor& App::Network() {
    return features_->Get<NetworkMonitor>();
}

SimulatedAdSdk& App::Ads() {
    return features_->Get<SimulatedAdSdk>();
}

SimulatedSocialSdk& App::Social() {
    return features_->Get<SimulatedSocialSdk>();
}

SdkBootstrap& App::Bootstrap() {
    return features_->Get<SdkBootstrap>();
}

bool App::Start(std::string& error) {
    EngineConfig config;
    config.headless = options_.headless;
    config.audio = options_.audio && !options_.headless;
    config.assetsDir = options_.assetsDir;
    config.generatedDir = options_.generatedDir;
    if (options_.headless) {
        config.outputWidth = options_.windowWidth;
        config.outputHeight = options_.windowHeight;
    } else {
        config.windowWidth = options_.windowWidth;
        config.windowHeight = options_.windowHeight;
        if (dataDirWritable_) {
            config.windowFile = options_.dataDir / kWindowFile;
        }
    }
    engine_ = std::make_unique<Engine>(config, *queue_);
    // The features' files are read, and their first pictures decoded, on another thread
    // while the window and renderer start.
    featureList_ = options_.features ? options_.features() : GameFeatures();
    FeatureOptions featureOptions = FeatureOptionsOf(options_);
    std::jthread ahead;
    // The thread walks featureList_ and fills the engine's ahead sprites, so the list must be
    // complete before it starts and stay unchanged until it is joined. The options are copied in.
    auto loadAhead = [this, featureOptions, &sprites = engine_->AheadSprites()] {
        AheadContext context{featureOptions, sprites};
        for (const auto& feature : featureList_) {
            feature->LoadAhead(context);
        }
    };
    try {
        // The lambda is passed by copy, which leaves it callable in the handler when no thread can
        // be started.
        ahead = std::jthread(loadAhead);
    } catch (const std::system_error&) {
        loadAhead();  // no thread to spare: read them now
    }
    bool started = engine_->Init(error);
    // Joined before the result is looked at: a failed start must not leave the thread using
    // features and sprites that are about to go, and a good one registers the same features next.
    if (ahead.joinable()) {
        ahead.join();
    }
    if (!started) {
        return false;
    }
    engine_->quitRequested = [] { return QuitSignals::Received() != 0; };
    engine_->onPause = [this](bool paused) {
        // Pausing commits pending writes, so a process ended while paused keeps them.
        if (paused) {
            store_->Flush();
        }
        StartManager::OnApplicationPause(paused);
    };
    CreateFeatures(featureOptions);
    std::string scene = featureOptions.firstScene;
    engine_->Scenes().Load(scene);
    // Load only leaves the scene pending. Applying it now, not in a later frame, lets the name
    // check below report a scene that did not load.
    engine_->Scenes().ApplyPending();
    if (engine_->Scenes().CurrentName() != scene) {
        error = "scene " + scene + " could not be loaded (see the log)";
        return false;
    }
    return true;
}

int App::Run() {
    engine_->Run();
    return QuitSignals::ExitStatus();
}

void App::Kill() {
    // The flag makes the destructor discard once more, since taking down the features can write to
    // the store again.
    killed_ = true;
    if (opening_.valid()) {
        OpenedStore();
    }
    if (store_) {
        store_->DiscardUnflushed();
    }
}

}  // namespace manna
