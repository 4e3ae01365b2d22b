#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace manna {

class AdMediation;
class AdPlacement;
class AnalyticsSdk;
class AudioManager;
class ClickController;
class Clock;
class DataManager;
class Engine;
class LanguageManager;
class LuckyWheelManager;
class NetworkMonitor;
class SdkBootstrap;
class SdkManager;
class SimulatedAdSdk;
class TestAdOverlay;
class UrlOpener;
class SimulatedAnalyticsSdk;
class SimulatedAttributionSdk;
class SimulatedCloudAnalytics;
class SimulatedSocialSdk;
class EventJournal;
class FrameListener;
class HttpClient;
class KeyValueStore;
class MainThreadQueue;
class Random;

struct AppOptions {
    bool headless = false;
    bool audio = true;
    std::filesystem::path dataDir;    // empty = the XDG data directory
    std::filesystem::path assetsDir;  // empty = the packaged assets
    std::string firstScene;           // empty = the game's first scene
    std::optional<uint32_t> seed;     // empty = seeded from the time
    // The outside services' configuration; empty = the packaged config/sdk_config.json.
    std::filesystem::path sdkConfigFile;
    // Run by the scenario runner: a shown test ad ends by itself.
    bool scripted = false;
    // Lent by the caller (scenarios and tests keep them across restarts); null = the App
    // makes its own.
    Clock* clock = nullptr;
    EventJournal* journal = nullptr;
};

// The process: owns the platform services, the engine and the process-wide managers, which
// register in their static `instance` when created here and clear it when the App goes.
class App {
public:
    static App* instance;

    static constexpr const char* kDefaultScene = "Start";
    static constexpr const char* kStoreFile = "store.db";
    static constexpr const char* kLogFile = "manna.log";
    static constexpr const char* kEventsFile = "events.jsonl";

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the data directory, starts the engine, registers the scenes and loads the first
    // one. False with a one-line reason when the game cannot start.
    bool Start(std::string& error);
    // Runs the window until it closes; returns the process exit status.
    int Run();
    // Drops everything not yet flushed, as a killed process would; the App can then only
    // be destroyed.
    void Kill();

    Engine& GetEngine() { return *engine_; }
    KeyValueStore& Store() { return *store_; }
    Clock& GetClock() { return *clock_; }
    Random& GetRandom() { return *random_; }
    EventJournal& Journal() { return *journal_; }
    HttpClient& Http() { return *http_; }
    MainThreadQueue& Queue() { return *queue_; }
    const AppOptions& Options() const { return options_; }
    const std::filesystem::path& DataDir() const { return options_.dataDir; }

    // Whether the network is reachable; scenarios force it with `net on|off`.
    NetworkMonitor& Network() { return *network_; }
    // The simulated ad-mediation SDK; scenarios script its outcomes.
    SimulatedAdSdk& Ads() { return *ads_; }
    SdkBootstrap& Bootstrap() { return *bootstrap_; }

    static std::filesystem::path PackagedAssetsDir();

private:
    void OpenDataDir();
    // The process-wide managers in start-up order: outside services, the player store from
    // its template, localization (which lets the store choose the level content), audio.
    void CreateManagers();
    void DestroyManagers();
    void RegisterScenes();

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
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Engine> engine_;

    std::unique_ptr<SimulatedSocialSdk> social_;
    std::unique_ptr<SimulatedAnalyticsSdk> analytics_;
    std::unique_ptr<SimulatedCloudAnalytics> cloud_;
    std::unique_ptr<SimulatedAttributionSdk> attribution_;
    std::unique_ptr<SimulatedAdSdk> ads_;
    std::unique_ptr<NetworkMonitor> network_;
    std::unique_ptr<SdkManager> sdk_;
    std::unique_ptr<SdkBootstrap> bootstrap_;
    std::unique_ptr<AdMediation> mediation_;
    std::unique_ptr<AdPlacement> placement_;
    std::unique_ptr<ClickController> clicks_;
    std::unique_ptr<FrameListener> serviceFrames_;
    std::unique_ptr<TestAdOverlay> testAds_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<DataManager> data_;
    std::unique_ptr<LanguageManager> language_;
    std::unique_ptr<LuckyWheelManager> wheel_;
    std::unique_ptr<AudioManager> audio_;
};

}  // namespace manna
