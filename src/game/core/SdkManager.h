#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

class AnalyticsSdk;
class AttributionSdk;
class CloudAnalytics;
class SocialSdk;

// Analytics parameters: text keys to values, in the order they were set.
using AnalyticsParams = nlohmann::ordered_json;

// The outside services as the game sees them. So far it is the analytics sink, the single
// place through which gameplay, economy and ad events leave for the social network's app
// events, the analytics service and the cloud analytics, plus the attribution events and the
// hook through which player data is mirrored to the cloud record.
class SdkManager {
public:
    static SdkManager* instance;

    // The providers the sink fans out to; each may be null (skipped).
    struct Providers {
        SocialSdk* social = nullptr;
        AnalyticsSdk* analytics = nullptr;
        CloudAnalytics* cloud = nullptr;
        AttributionSdk* attribution = nullptr;
    };

    explicit SdkManager(Providers providers);
    ~SdkManager();
    SdkManager(const SdkManager&) = delete;
    SdkManager& operator=(const SdkManager&) = delete;

    // --- state read by the sink --------------------------------------------------------
    std::string uid;                // the cloud player id; empty before sign-in
    bool isCloudInited = false;     // the cloud backend finished initialising
    bool CloudEventEnabled = true;  // cloud analytics on (configuration, remote config)
    std::string AttributionEvents;  // JSON object: game event name -> attribution token

    // --- analytics sink ----------------------------------------------------------------
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& key, const nlohmann::json& value);
    // Adds "uid" to the caller's map when signed in, then fans out.
    void LogEvent(const std::string& name, AnalyticsParams& params);
    void LogEventSocial(const std::string& name);
    void LogEventSocial(const std::string& name, const std::string& key,
                        const nlohmann::json& value);
    void LogEventSocial(const std::string& name, AnalyticsParams& params);
    // Tracks the attribution token configured for the name; nothing for an unknown name.
    void TrackAttributionEvent(const std::string& name);
    void LogAchieveLevel(int level, const std::string& label, bool success);
    void LogCompleteTutorial(const std::string& contentId, bool success);

    // --- cloud player record -------------------------------------------------------------
    // Mirrors one persistent value to the cloud record; does nothing until a mirror is set.
    void SavePlayerData(const std::string& key, const nlohmann::json& value);
    std::function<void(const std::string& key, const nlohmann::json& value)> playerDataMirror;

    // The text form an analytics backend receives for a parameter value.
    static std::string ValueText(const nlohmann::json& value);

private:
    void AddUid(AnalyticsParams& params) const;
    void SendSocial(const std::string& name, const AnalyticsParams& params) const;

    Providers providers_;
};

}  // namespace manna
