#pragma once

#include <string>

namespace manna {

class SdkManager;

// The packaged "sdk_config": service keys, ad unit ids and switches. Every key is optional;
// an absent one leaves its field empty or false.
struct SdkConfig {
    std::string AnalyticsKey;
    std::string AttributionKey;
    bool IsDebug = false;
    std::string WebHost;
    std::string DefaultShareLink;
    std::string DefaultMoreGames;
    bool CloudDbEnabled = false;
    bool CloudEventEnabled = false;
    bool CloudDataEnabled = false;
    bool CloudEnabled = false;
    std::string AppTxt;
    std::string AdSdkKey;
    std::string RewardedAdUnitId;
    std::string InterAdUnitId;
    std::string BannerAdUnitId;
    std::string AttributionEvents;
    // The desktop's remote-config and cloud-database servers; empty = the simulated ones.
    std::string RemoteConfigUrl;
    std::string CloudDbUrl;

    // Reads the JSON object; a text that is not one yields the defaults and a reason.
    static SdkConfig Parse(const std::string& text, std::string& error);
    // Overwrites every configured field of the manager.
    void ApplyTo(SdkManager& sdk) const;
    // The text as it may be logged: every key, token and ad unit id replaced by a mask, the
    // switches and addresses kept. Unknown members are masked too.
    static std::string Redacted(const std::string& text);

    static constexpr const char* kMask = "***";
};

}  // namespace manna
