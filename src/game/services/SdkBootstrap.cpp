/*
 * Brings up the outside services when the SDK manager calls its start-up hook. The configuration
 * file is read, offered to a hook for changes and copied into the manager; the service starters
 * that follow take their keys and switches from there, so the copy must come first. A missing or
 * bad file leaves default settings, with which attribution and analytics do not start. The
 * first-login day is handled last and decides whether the second-day event goes out.
 */
#include "game/services/SdkBootstrap.h"

#include <system_error>

#include "game/core/SdkManager.h"
#include "game/services/DebugConsole.h"
#include "game/services/SdkBridge.h"
#include "game/services/SdkConfig.h"
#include "platform/AnalyticsSdk.h"
#include "platform/AttributionSdk.h"
#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"

namespace manna {

SdkBootstrap::SdkBootstrap(SdkManager& sdk, Services services, const Clock& clock,
                           std::filesystem::path dataDir, std::filesystem::path configFile)
    : sdk_(sdk),
      services_(services),
      clock_(clock),
      dataDir_(std::move(dataDir)),
      configFile_(std::move(configFile)) {}

SdkBootstrap::~SdkBootstrap() {
    // The hook captures this object and must not outlive it.
    sdk_.startup = nullptr;
}

void SdkBootstrap::Install() {
    sdk_.startup = [this](const nlohmann::json& defaults) { Run(defaults); };
}

void SdkBootstrap::Run(const nlohmann::json& defaultRemoteCfg) {
    // On a repeated run the new bridge is built before the old one is destroyed; the old
    // destructor then finds the instance pointer moved on and leaves it alone. The console is kept
    // instead, with its collected lines.
    bridge_ = std::make_unique<SdkBridge>(sdk_);
    if (!console_) {
        console_ = std::make_unique<DebugConsole>();
    }
    InitUdp(defaultRemoteCfg);
    InitHelper();
    RecordFirstLogin();
}

void SdkBootstrap::InitUdp(const nlohmann::json& defaultRemoteCfg) {
    std::filesystem::path upd = dataDir_ / "upd";
    // With an error code, a failure to create the directory does not throw; it is logged and
    // start-up goes on with the path set all the same.
    std::error_code ec;
    std::filesystem::create_directories(upd, ec);
    if (ec) {
        Log::Error("SdkBootstrap:InitUdp", upd.string() + ": " + ec.message());
    }
    sdk_.updPath = upd.string();
    sdk_.defaultRemoteConfig = defaultRemoteCfg;
}

void SdkBootstrap::InitHelper() {
    std::string text;
    std::string readError;
    // A missing file is only a warning, an unreadable one an error. Both leave the text empty,
    // which parses to a default configuration.
    if (!FileSystem::Exists(configFile_)) {
        Log::Warn("SdkBootstrap:Config", configFile_.string() + ": missing; services stay off");
    } else if (std::optional<std::string> read =
                   BoundedRead::File(configFile_, BoundedRead::Kind::Config, readError)) {
        text = std::move(*read);
    } else {
        Log::Error("SdkBootstrap:Config",
                   configFile_.string() + ": " + readError + "; services stay off");
    }
    std::string error;
    SdkConfig config = SdkConfig::Parse(text, error);
    // The parse error of an empty text is not logged; a missing or unreadable file was already
    // reported above.
    if (!text.empty() && !error.empty()) {
        Log::Error("SdkBootstrap:Config", configFile_.string() + ": " + error);
    }
    if (configured) {
        // Runs before the copy below, so its changes reach the manager and the services.
        configured(config);
    }
    config.ApplyTo(sdk_);
    if (bridge_) {
        bridge_->IsDebug = config.IsDebug;
    }
    // Masked, and only for a developer who asked for the debug log.
    if (Log::Level() == LogLevel::Debug) {
        // An empty text is logged as an empty object rather than as invalid JSON.
        Log::Debug("SdkBootstrap:Config", SdkConfig::Redacted(text.empty() ? "{}" : text));
    }

    InitAttribution();
    InitSocial();
    InitAnalytics();
    sdk_.InitAdSDK();
    if (sdk_.CloudEnabled) {
        if (initCloud) {
            initCloud();
        } else {
            Log::Warn("SdkBootstrap:InitCloud", "no cloud backend in this build; it stays off");
        }
    }
}

void SdkBootstrap::InitAttribution() {
    if (sdk_.attributionKey.empty() || !services_.attribution) {
        return;
    }
    services_.attribution->Start(sdk_.attributionKey, sdk_.IsDebug);
}

void SdkBootstrap::InitSocial() {
    SocialSdk* social = services_.social;
    if (!social) {
        return;
    }
    // An SDK that is already initialised only needs the activation; otherwise that waits until
    // initialisation reports success.
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    social->Init(
        [social](bool ok) {
            if (ok) {
                social->ActivateApp();
            } else {
                Log::Error("SdkBootstrap:InitSocial", "the social SDK failed to initialise");
            }
        },
        [this](bool covered) {
            if (setTimeScale) {
                // Scale 0 halts game time while the SDK covers the game, and 1 resumes it.
                setTimeScale(covered ? 0.0f : 1.0f);
            }
        });
}

void SdkBootstrap::InitAnalytics() {
    if (sdk_.analyticsKey.empty() || !services_.analytics) {
        return;
    }
    AnalyticsSdk::Options options;
    options.crashReporting = true;
    options.verboseLogging = true;
    options.pushMessaging = true;
    options.locationReporting = true;
    services_.analytics->Start(sdk_.analyticsKey, options);
}

void SdkBootstrap::RecordFirstLogin() {
    // The first start only stores today's date. The event below needs a later start.
    if (sdk_.FirstLoginDay().empty()) {
        sdk_.SetFirstLoginDay(DateText::Format(clock_.Now().Date()));
        return;
    }
    // Exactly one day: a first login on the 3rd counts on the 4th, not on the 5th. An unknown day
    // count compares unequal to 1.
    if (sdk_.DaysSinceFirstLogin() == 1) {
        sdk_.TrackAttributionEvent("LOGIN_2");
    }
}

}  // namespace manna
