#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace manna {

class Clock;
class Engine;
class EventJournal;
class Feature;
class FeatureContext;
struct FeatureOptions;
class HttpClient;
class KeyValueStore;
class MainThreadQueue;
class NetworkMonitor;
class Random;
class SdkBootstrap;
class SimulatedAdSdk;
class SimulatedSocialSdk;

struct AppOptions {
    bool headless = false;
    bool audio = true;
    std::filesystem::path dataDir;  // empty = the XDG data directory
    // The game's files. assetsDir empty = both found where the game is installed or built
    // (GameFiles); generatedDir empty beside a given assetsDir = the build's own.
    std::filesystem::path assetsDir;
    std::filesystem::path generatedDir;
    std::string firstScene;  // empty = the game's first scene
    // --window-size: the window in screen points, or the headless output in pixels
    // (letterboxed like a window of that size); 0 = the kept or fitted window / the canvas.
    int windowWidth = 0;
    int windowHeight = 0;
    std::optional<uint32_t> seed;  // empty = seeded from the time
    // The outside services' configuration; empty = the packaged config/sdk_config.json.
    std::filesystem::path sdkConfigFile;
    // Run by the scenario runner: a shown test ad ends by itself.
    bool scripted = false;
    // Lent by the caller (scenarios and tests keep them across restarts); null = the App
    // makes its own.
    Clock* clock = nullptr;
    EventJournal* journal = nullptr;
    // The features the game is made of, in start-up order; empty = GameFeatures(). Tests put
    // probes around the game's own.
    std::function<std::vector<std::unique_ptr<Feature>>()> features;
};

// The process: owns the platform services and the engine, and walks the game's features, which
// make the process-wide managers (each registers in its static `instance` when made and clears
// it when the App goes, last made first) and register their scenes, dialogs and entries in
// the process-wide registries, which the App clears when it goes.
class App {
public:
    static App* instance;

    static constexpr const char* kDefaultScene = "Start";
    // Blocks this large (a picture of 256 × 256 and up) are mapped apart (HeapTrim).
    static constexpr int kMappedBlockBytes = 256 * 1024;
    static constexpr const char* kStoreFile = "store.db";
    static constexpr const char* kLogFile = "manna.log";
    static constexpr const char* kEventsFile = "events.jsonl";
    static constexpr const char* kWindowFile = "window.json";

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the data directory, starts the engine, registers the scenes and loads the first
    // one. False with a one-line reason when the game cannot start.
    bool Start(std::string& error);
    // Runs the window until it closes or a quit signal arrives; returns the process exit
    // status (0, or 128 + the signal's number).
    int Run();
    // Drops everything not yet flushed, as a killed process would; the App can then only
    // be destroyed.
    void Kill();

    Engine& GetEngine() { return *engine_; }
    KeyValueStore& Store() { return OpenedStore(); }
    Clock& GetClock() { return *clock_; }
    Random& GetRandom() { return *random_; }
    EventJournal& Journal() { return *journal_; }
    HttpClient& Http() { return *http_; }
    MainThreadQueue& Queue() { return *queue_; }
    const AppOptions& Options() const { return options_; }
    const std::filesystem::path& DataDir() const { return options_.dataDir; }

    // Whether the network is reachable; scenarios force it with `net on|off`.
    NetworkMonitor& Network();
    // The simulated ad-mediation SDK; scenarios script its outcomes.
    SimulatedAdSdk& Ads();
    // The simulated social network; scenarios script its logins.
    SimulatedSocialSdk& Social();
    SdkBootstrap& Bootstrap();

    // The assets the game reads when none are given (GameFiles::Locate).
    static std::filesystem::path PackagedAssetsDir();

private:
    void OpenDataDir();
    // Every feature's services (the outside services, which then start), then every feature's
    // managers and registrations, in the features' order.
    void CreateFeatures(const FeatureOptions& options);
    // The store, once it has opened.
    KeyValueStore& OpenedStore();
    static FeatureOptions FeatureOptionsOf(const AppOptions& options);
    void DestroyFeatures();

    AppOptions options_;
    bool dataDirWritable_ = false;
    bool killed_ = false;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<Clock> ownClock_;
    Clock* clock_ = nullptr;
    std::unique_ptr<EventJournal> ownJournal_;
    EventJournal* journal_ = nullptr;
    std::unique_ptr<Random> random_;
    std::unique_ptr<KeyValueStore> store_;
    // The store while it opens on another thread (OpenDataDir), until OpenedStore takes it.
    std::future<std::unique_ptr<KeyValueStore>> opening_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Engine> engine_;

    std::vector<std::unique_ptr<Feature>> featureList_;
    std::unique_ptr<FeatureContext> features_;
};

}  // namespace manna
