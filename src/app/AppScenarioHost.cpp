/*
 * Lets a scenario start, step, kill and restart a headless App. The clock, journal, seed, network
 * state and data directory belong to the host, so they carry over from one App to the next. A
 * setting made while a game runs reaches it at once; one made while none runs is kept until Launch
 * hands it over. Stored values go through the running game's store, or straight to the store file
 * when there is no game.
 */
#include "app/AppScenarioHost.h"

#include <random>

#include "app/App.h"
#include "app/GameFeatures.h"
#include "app/QuitSignals.h"
#include "engine/Engine.h"
#include "engine/ScenarioCommands.h"
#include "engine/SceneManager.h"
#include "game/core/Feature.h"
#include "platform/FileSystem.h"
#include "platform/KeyValueStore.h"
#include "platform/NetworkMonitor.h"
#include "platform/Random.h"
#include "platform/SimulatedSocialSdk.h"
#include "platform/SqliteKeyValueStore.h"

namespace manna {
namespace {

// create_directory returns true only when this call made the directory, so a name already taken
// leads to another random number. After 100 failures a fixed name is returned without being
// created; the constructor's MakeDirs then does that.
std::filesystem::path MakeTempDataDir() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("manna-scenario-" + std::to_string(rd()));
        if (std::filesystem::create_directory(dir, ec)) {
            return dir;
        }
    }
    return base / "manna-scenario";
}

}  // namespace

AppScenarioHost::AppScenarioHost(std::filesystem::path dataDir, std::filesystem::path assetsDir)
    : dataDir_(std::move(dataDir)), assetsDir_(std::move(assetsDir)) {
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDataDir();
        // Only a directory chosen here is removed at the end; one the caller gave is left in
        // place.
        ownsDataDir_ = true;
    }
    FileSystem::MakeDirs(dataDir_);
    journal_ = std::make_unique<EventJournal>(dataDir_ / App::kEventsFile);
}

AppScenarioHost::~AppScenarioHost() {
    // The App holds plain pointers to the journal and the clock, so it goes first, and both have
    // let go of their files before the directory is removed.
    app_.reset();
    journal_.reset();
    if (ownsDataDir_) {
        FileSystem::RemoveAll(dataDir_);
    }
}

bool AppScenarioHost::Launch(const std::string& scene, std::string& error) {
    AppOptions options;
    options.headless = true;
    options.audio = false;
    options.dataDir = dataDir_;
    options.assetsDir = assetsDir_;
    options.firstScene = scene;
    options.windowWidth = windowWidth;
    options.windowHeight = windowHeight;
    // A fixed default seed makes runs without a seed verb repeat the same random numbers.
    options.seed = seed_.value_or(12345);
    options.clock = &clock_;
    options.journal = journal_.get();
    options.scripted = true;
    app_ = std::make_unique<App>(options);
    if (!app_->Start(error)) {
        // After a failed start IsRunning is false, and the scripted outcomes stay queued for the
        // next attempt.
        app_.reset();
        return false;
    }
    // The simulated services exist only after Start. The network state and ad length are applied
    // on every launch, while scripted outcomes are handed over once and cleared, so a restart does
    // not replay them.
    app_->Network().SetForced(network_);
    app_->Ads().adLength = adLength_;
    for (const auto& [outcome, count] : adScript_) {
        app_->Ads().Script(outcome, count);
    }
    adScript_.clear();
    for (const auto& outcome : socialScript_) {
        app_->Social().Script(outcome);
    }
    socialScript_.clear();
    return true;
}

void AppScenarioHost::Kill() {
    if (app_) {
        // Without this call the App's destructor would flush the store, and the kill would look
        // like a normal exit.
        app_->Kill();
        app_.reset();
    }
}

void AppScenarioHost::Frame(float dt) {
    // The clock moves before the step, so the frame sees its new time. It moves without a game
    // too: ten frames of 0.5 after a kill put the next launch 5 later.
    clock_.Advance(dt);
    if (app_) {
        app_->GetEngine().Step(dt);
    }
}

Node* AppScenarioHost::SceneRoot() {
    return app_ ? app_->GetEngine().Scenes().Current() : nullptr;
}

std::string AppScenarioHost::SceneName() const {
    return app_ ? app_->GetEngine().Scenes().CurrentName() : std::string{};
}

void AppScenarioHost::Seed(uint32_t seed) {
    // Kept for later launches as well as reseeding the running game.
    seed_ = seed;
    if (app_) {
        app_->GetRandom().Seed(seed);
    }
}

bool AppScenarioHost::SetKv(const std::string& key, const KeyValueStore::StoredValue& value,
                            std::string& error) {
    // Flushes at once, so a kill right after the verb does not lose the value. Any type other than
    // Int is written as a string.
    auto write = [&](KeyValueStore& store) {
        if (value.type == KeyValueStore::StoredValue::Int) {
            store.SetInt(key, value.i);
        } else {
            store.SetString(key, value.s);
        }
        store.Flush();
    };
    if (app_) {
        write(app_->Store());
        return true;
    }
    auto store = SqliteKeyValueStore::Open(dataDir_ / App::kStoreFile, clock_);
    // A store that cannot keep the value is reported as an error, since the next launch would not
    // find it.
    if (!store->IsPersistent()) {
        error = "the store in " + dataDir_.string() + " cannot be written";
        return false;
    }
    write(*store);
    return true;
}

std::optional<KeyValueStore::StoredValue> AppScenarioHost::GetKv(const std::string& key) {
    if (app_) {
        return app_->Store().Get(key);
    }
    // Looking never writes, nor moves a file aside.
    return SqliteKeyValueStore::OpenReadOnly(dataDir_ / App::kStoreFile)->Get(key);
}

bool AppScenarioHost::Screenshot(const std::filesystem::path& file, std::string& error) {
    if (!app_) {
        error = "the game is not running";
        return false;
    }
    return app_->GetEngine().SaveScreenshot(file, error);
}

void AppScenarioHost::SetNetwork(bool available) {
    network_ = available;
    if (app_) {
        app_->Network().SetForced(available);
    }
}

bool AppScenarioHost::StopRequested() const {
    return QuitSignals::Received() != 0;
}

void AppScenarioHost::RegisterCommands(ScenarioCommands& commands) {
    // This list of features is made only to register verbs and is destroyed after the loop, so a
    // verb must not hold on to its feature. Verbs work through the host, which is there before any
    // launch.
    for (const auto& feature : GameFeatures()) {
        feature->RegisterScenarioVerbs(commands, *this);
    }
}

void AppScenarioHost::ScriptAds(SimulatedAdSdk::Outcome outcome, int count) {
    if (app_) {
        app_->Ads().Script(outcome, count);
    } else {
        // Kept in order, so Launch scripts the outcomes in the sequence they were given.
        adScript_.emplace_back(outcome, count);
    }
}

void AppScenarioHost::ScriptSocialLogin(bool ok, const std::string& userId) {
    SimulatedSocialSdk::Outcome outcome{ok, userId};
    if (app_) {
        app_->Social().Script(std::move(outcome));
    } else {
        socialScript_.push_back(std::move(outcome));
    }
}

void AppScenarioHost::SetAdLength(float seconds) {
    adLength_ = seconds;
    if (app_) {
        app_->Ads().adLength = seconds;
    }
}

}  // namespace manna
