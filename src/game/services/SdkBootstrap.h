#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

class AnalyticsSdk;
class AttributionSdk;
class Clock;
class DebugConsole;
class SdkBridge;
class SdkManager;
struct SdkConfig;
class SocialSdk;

// The one-time start-up of the outside services, in their order: the bridge object, the
// update directory, the configuration, attribution, the social network, analytics, the ad
// SDK, the cloud backend; then the first-login day. SdkManager::InitSdk runs it once.
class SdkBootstrap {
public:
    struct Services {
        SocialSdk* social = nullptr;
        AnalyticsSdk* analytics = nullptr;
        AttributionSdk* attribution = nullptr;
    };

    SdkBootstrap(SdkManager& sdk, Services services, const Clock& clock,
                 std::filesystem::path dataDir, std::filesystem::path configFile);
    ~SdkBootstrap();
    SdkBootstrap(const SdkBootstrap&) = delete;
    SdkBootstrap& operator=(const SdkBootstrap&) = delete;

    // Wires itself as SdkManager's start-up.
    void Install();
    void Run(const nlohmann::json& defaultRemoteCfg);

    // The game's time scale, for the social SDK covering and uncovering the game.
    std::function<void(float scale)> setTimeScale;
    // Starts the cloud backend when the configuration enables it; empty = no cloud on
    // this build (logged, the cloud stays off).
    std::function<void()> initCloud;
    // Sees the configuration as read, before it is applied; a scripted run sets switches here.
    std::function<void(SdkConfig& config)> configured;

    SdkBridge* Bridge() { return bridge_.get(); }
    DebugConsole* Console() { return console_.get(); }

private:
    void InitUdp(const nlohmann::json& defaultRemoteCfg);
    void InitHelper();
    void InitAttribution();
    void InitSocial();
    void InitAnalytics();
    void RecordFirstLogin();

    SdkManager& sdk_;
    Services services_;
    const Clock& clock_;
    std::filesystem::path dataDir_;
    std::filesystem::path configFile_;
    std::unique_ptr<SdkBridge> bridge_;
    std::unique_ptr<DebugConsole> console_;
};

}  // namespace manna
