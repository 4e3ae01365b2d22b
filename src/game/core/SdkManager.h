#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace manna {

class AdUnits;
class AnalyticsSdk;
class AttributionSdk;
class Clock;
class CloudAnalytics;
class KeyValueStore;
class SocialSdk;

// Analytics parameters: text keys to values, in the order they were set.
using AnalyticsParams = nlohmann::ordered_json;

// The outside services as the game sees them: the analytics sink, the single place through
// which gameplay, economy and ad events leave for the social network's app events, the
// analytics service and the cloud analytics; the attribution events; the service start-up and
// its configuration; the ad-mediation wrapper; the small device services. Start-up and ads
// live in their own features, reached through the hooks below.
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

    // Where the persistent properties live and what tells the time; either may be null
    // (properties read their defaults, the time stamp reads 0).
    struct Environment {
        KeyValueStore* store = nullptr;
        const Clock* clock = nullptr;
    };

    // --- persistent keys -----------------------------------------------------------------
    static constexpr const char* kFirstLoginDayKey = "p_firstLoginDay";
    static constexpr const char* kOnlineTimeKey = "p_onlineTime";
    static constexpr const char* kRewardShowCountKey = "adj_RewardADSShowCount";
    static constexpr const char* kInterShowCountKey = "adj_InterADSShowCount";
    static constexpr const char* kRewardRecvCountKey = "adj_RewardADSRecvCount";
    static constexpr const char* KEY_PUSH_TOKEN = "Key_push_token";
    static constexpr const char* KEY_CLOUDAUTH_ID = "Key_cloudauth_id";
    static constexpr const char* KEY_THIRD_ID = "Key_thi_uid";

    explicit SdkManager(Providers providers);
    SdkManager(Providers providers, Environment environment);
    ~SdkManager();
    SdkManager(const SdkManager&) = delete;
    SdkManager& operator=(const SdkManager&) = delete;

    // --- configuration ("sdk_config"; every field is overwritten at start-up) -------------
    std::string analyticsKey;
    std::string attributionKey;
    bool IsDebug = false;
    std::string webCfgUrl;
    std::string mDefaultShareLink;
    std::string mDefaultMoreGames;
    bool CloudDbEnabled = true;
    bool CloudEventEnabled = true;  // cloud analytics on (configuration, remote config)
    bool CloudDataEnabled = false;
    bool CloudEnabled = false;
    std::string mAppTxt;
    std::string adSdkKey;
    std::string reAdUnitId;
    std::string interAdUnitId;
    std::string bannerAdUnitId;
    std::string AttributionEvents;  // JSON object: game event name -> attribution token
    // The desktop's remote-config and cloud-database servers; empty = simulated.
    std::string remoteConfigUrl;
    std::string cloudDbUrl;

    // --- start-up state ------------------------------------------------------------------
    bool IsInited = false;
    bool isCloudInited = false;  // the cloud backend finished initialising
    std::string uid;             // the cloud player id; empty before sign-in
    std::string pushToken;
    std::string updPath;  // "<data dir>/upd"
    nlohmann::json defaultRemoteConfig;

    // Runs the start-up once per process; the home screen calls it each time it is created.
    void InitSdk(const nlohmann::json& defaultRemoteCfg = nullptr);
    // The start-up steps (service bootstrap), called by the first InitSdk.
    std::function<void(const nlohmann::json& defaultRemoteCfg)> startup;

    // --- device services -----------------------------------------------------------------
    // True unless the platform reports the internet as not reachable.
    bool NetworkAvailable() const;
    std::function<bool()> networkProbe;
    // The device id; "unknown" off Android.
    std::string GetAndroidID() const;
    // Unix time in whole seconds.
    int64_t GetCurTimeStamp() const;
    int OnlineTime() const;
    void SetOnlineTime(int seconds);
    // The date text of the first start; empty before it.
    std::string FirstLoginDay() const;
    void SetFirstLoginDay(const std::string& day);
    // Whole calendar days from the first-login day to today (0 on the install day); none
    // before the first start is stored or when the stored text is not a date (logged).
    std::optional<int> DaysSinceFirstLogin() const;

    // --- ad-mediation wrapper --------------------------------------------------------------
    // Null until the ads feature is wired: nothing is shown and every show returns false.
    AdUnits* adUnits = nullptr;
    void InitAdSDK();
    bool ShowAdRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                           std::function<void()> failEvent, std::function<void()> cancelEvent);
    bool ShowAdInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                            const std::string& placeName);
    bool ShowAdBanner();
    void HideAdBanner();
    // Displays and rewards since install (each setter flushes).
    int RewardADSDisplayCount() const;
    void SetRewardADSDisplayCount(int value);
    int InterstitialADSDisplayCount() const;
    void SetInterstitialADSDisplayCount(int value);
    int RewardADSReceivedCount() const;
    void SetRewardADSReceivedCount(int value);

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
    // After a successful social login: stores userId in KEY_THIRD_ID (flushed) and calls
    // onLoginSucceed(1) when it was empty, the first social login on this install; otherwise
    // onLoginSucceed(0) and the stored id stays.
    void CheckLoginUserId(const std::string& userId,
                          const std::function<void(int)>& onLoginSucceed);

    // --- remote config -------------------------------------------------------------------
    // The current remote value of a key; set by the online feature once remote config is
    // initialised. Null (or unset) reads as absent.
    std::function<nlohmann::json(const std::string& key)> remoteConfigValue;
    // Empty while the cloud is not initialised or the key is absent; a value as text; an
    // empty "SpreadConf" reads as mDefaultMoreGames.
    std::string GetRemoteConfigStringValue(const std::string& key) const;
    // False while the cloud is not initialised or the key is absent; a bool, or the texts
    // "true"/"1", read as true.
    bool GetRemoteConfigBooleanValue(const std::string& key) const;

    // --- social network --------------------------------------------------------------------
    // The read permissions a social login asks for.
    static const std::vector<std::string>& SocialPermissions();
    // Logs in with the social network. Logged in: CheckLoginUserId with the user's id, which
    // calls onSuccess with 1 for the first social login on this install, else 0. Cancelled
    // or failed: onFailure, when given.
    void SocialLogin(std::function<void(int)> onSuccess, std::function<void()> onFailure = {});
    // The social SDK reports a logged-in user; false without one.
    bool IsSocialLoggedIn() const;
    void SocialLogout();

    // --- sharing -------------------------------------------------------------------------
    // The share page of a page type: webCfgUrl + "/" + the "WEB_CFG_SHARE" page of that type
    // (one entry of a list, at random), else mAppTxt + "/<type>.html", else mDefaultShareLink.
    // Empty while webCfgUrl is empty.
    std::string GetShareLink(const std::string& pageType);
    // Opens the social network's link share for url; onShareCompleted(1) when shared, (0)
    // when cancelled or failed (also while no share service is wired).
    void SocialShareLink(const std::string& url, std::function<void(int)> onShareCompleted);
    // The share service, set by the online feature.
    std::function<void(const std::string& url, std::function<void(int)> ended)> socialShare;
    // The cached "WEB_CFG_SHARE" text (after its first non-empty read).
    std::string webCfgShare;

    // The text form an analytics backend receives for a parameter value.
    static std::string ValueText(const nlohmann::json& value);

private:
    void AddUid(AnalyticsParams& params) const;
    int ReadInt(const char* key) const;
    void WriteInt(const char* key, int value);
    void SendSocial(const std::string& name, const AnalyticsParams& params) const;

    Providers providers_;
    Environment environment_;
};

}  // namespace manna
