/*
 * Passes events, logins, share links, ad requests and small stored values from the game to
 * providers, hooks and a key-value store supplied from outside, testing for a missing one before
 * using it. The short LogEvent and LogEventSocial overloads build a parameter object and end in
 * the overload that takes a whole map, where the uid is added before anything is sent. Remote
 * config is read only once isCloudInited is set and remoteConfigValue is assigned, and
 * GetShareLink builds on that read. Stored numbers pass through ReadInt and WriteInt. The hooks
 * are public members assigned from outside, and startup has to be in place before the first
 * InitSdk, because later calls return early.
 */
#include "game/core/SdkManager.h"

#include <algorithm>
#include <map>

#include "game/core/AdUnits.h"
#include "platform/AnalyticsSdk.h"
#include "platform/AttributionSdk.h"
#include "platform/Clock.h"
#include "platform/CloudAnalytics.h"
#include "platform/DateText.h"
#include "platform/JsonFile.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SocialSdk.h"

namespace manna {

SdkManager* SdkManager::instance = nullptr;

// With an empty Environment there is no store and no clock: stored numbers read 0, writes are
// dropped and the time stamp is 0.
SdkManager::SdkManager(Providers providers) : SdkManager(providers, Environment{}) {}

SdkManager::SdkManager(Providers providers, Environment environment)
    : providers_(providers), environment_(environment) {
    // The newest manager becomes the shared one. The provider, store and clock pointers are kept
    // but never deleted here, so their owner must keep them alive as long as this object.
    instance = this;
}

SdkManager::~SdkManager() {
    // Cleared only when it still points here, so destroying an older manager does not unhook a
    // newer one.
    if (instance == this) {
        instance = nullptr;
    }
}

// Strings are returned as they are because dump() would put them in quotes: "abc" stays abc, 3
// becomes 3, true becomes true. Null becomes the empty text rather than the word null.
std::string SdkManager::ValueText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "";
    }
    return value.dump();
}

void SdkManager::AddUid(AnalyticsParams& params) const {
    // A null, array or plain value is replaced by an empty object, since setting "uid" by key
    // needs one; whatever it held is dropped.
    if (!params.is_object()) {
        params = AnalyticsParams::object();
    }
    if (!uid.empty()) {
        params["uid"] = uid;
    }
}

// An event that arrives before the social SDK is initialised is dropped, not queued. The
// conversion to plain json sorts the keys, so the order in which they were set is lost on this
// route.
void SdkManager::SendSocial(const std::string& name, const AnalyticsParams& params) const {
    if (providers_.social && providers_.social->IsInitialized()) {
        providers_.social->LogAppEvent(name, std::nullopt, nlohmann::json(params));
    }
}

void SdkManager::LogEvent(const std::string& name) {
    AnalyticsParams params = AnalyticsParams::object();
    LogEvent(name, params);
}

void SdkManager::LogEvent(const std::string& name, const std::string& key,
                          const nlohmann::json& value) {
    AnalyticsParams params = AnalyticsParams::object();
    params[key] = value;
    LogEvent(name, params);
}

// The uid is written into the caller's own map, so a map reused for a second event already carries
// it. It goes in first so that the social, analytics and cloud routes all send it.
void SdkManager::LogEvent(const std::string& name, AnalyticsParams& params) {
    AddUid(params);
    SendSocial(name, params);
    // The same texts in two shapes: the map for the analytics service is sorted by key, while the
    // list for the cloud keeps the order in which the parameters were set.
    std::map<std::string, std::string> texts;
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [key, value] : params.items()) {
        std::string text = ValueText(value);
        // Copied here before the next statement moves text away; swapping the two would leave
        // empty values in the map.
        texts[key] = text;
        list.emplace_back(key, std::move(text));
    }
    if (providers_.analytics) {
        providers_.analytics->LogEvent(name, texts);
    }
    if (isCloudInited && CloudEventEnabled && providers_.cloud) {
        std::string cloudName = name;
        // Works on a copy, so only the cloud sees the changed name: "shop:buy" is sent there as
        // "shop_buy", while the other two services get "shop:buy".
        std::replace(cloudName.begin(), cloudName.end(), ':', '_');
        providers_.cloud->LogEvent(cloudName, list);
    }
}

void SdkManager::LogEventSocial(const std::string& name) {
    AnalyticsParams params = AnalyticsParams::object();
    LogEventSocial(name, params);
}

void SdkManager::LogEventSocial(const std::string& name, const std::string& key,
                                const nlohmann::json& value) {
    AnalyticsParams params = AnalyticsParams::object();
    params[key] = value;
    LogEventSocial(name, params);
}

// Reaches the social network alone; analytics and cloud do not see these events.
void SdkManager::LogEventSocial(const std::string& name, AnalyticsParams& params) {
    AddUid(params);
    SendSocial(name, params);
}

// Looks the name up exactly as given in the AttributionEvents object. With {"win": "t1"}, "win"
// tracks t1 and "Win" tracks nothing. Only an unreadable table is logged; an unknown name, a value
// that is not a string and an empty token are passed over silently.
void SdkManager::TrackAttributionEvent(const std::string& name) {
    if (AttributionEvents.empty() || !providers_.attribution) {
        return;
    }
    // Parsed on every call: the table is configuration and small.
    std::string error;
    std::optional<nlohmann::json> table = JsonFile::Parse(AttributionEvents, error);
    if (!table || !table->is_object()) {
        Log::Warn("SdkManager:TrackAttributionEvent",
                  "the attribution event table is not a JSON object");
        return;
    }
    auto it = table->find(name);
    if (it == table->end() || !it->is_string()) {
        return;
    }
    std::string token = it->get<std::string>();
    if (!token.empty()) {
        providers_.attribution->TrackEvent(token);
    }
}

// Goes straight to the social SDK, without the uid and without reaching analytics or cloud. The
// level travels as the event's numeric value and the label as a parameter: level 12 with success
// true sends 12.0 and a success of 1.
void SdkManager::LogAchieveLevel(int level, const std::string& label, bool success) {
    if (!providers_.social) {
        return;
    }
    nlohmann::json params{{SocialSdk::kParamLevel, label},
                          {SocialSdk::kParamSuccess, success ? 1 : 0}};
    providers_.social->LogAppEvent(SocialSdk::kEventLevelAchieved, static_cast<float>(level),
                                   params);
}

void SdkManager::LogCompleteTutorial(const std::string& contentId, bool success) {
    if (!providers_.social) {
        return;
    }
    nlohmann::json params{{SocialSdk::kParamContentId, contentId},
                          {SocialSdk::kParamSuccess, success ? 1 : 0}};
    providers_.social->LogAppEvent(SocialSdk::kEventLevelAchieved, 1.0f, params);
}

void SdkManager::SavePlayerData(const std::string& key, const nlohmann::json& value) {
    if (playerDataMirror) {
        playerDataMirror(key, value);
    }
}

void SdkManager::CheckLoginUserId(const std::string& userId,
                                  const std::function<void(int)>& onLoginSucceed) {
    int first = 0;
    // The first id wins: a later login with another account leaves the stored id alone and reports
    // 0. Without a store nothing can be remembered, so the result is 0 as well.
    if (environment_.store && environment_.store->GetString(KEY_THIRD_ID, "").empty()) {
        environment_.store->SetString(KEY_THIRD_ID, userId);
        environment_.store->Flush();
        first = 1;
    }
    if (onLoginSucceed) {
        onLoginSucceed(first);
    }
}

// --- remote config and sharing -------------------------------------------------------------

std::string SdkManager::GetRemoteConfigStringValue(const std::string& key) const {
    std::string text;
    if (isCloudInited && remoteConfigValue) {
        text = ValueText(remoteConfigValue(key));
        Log::Info("SdkManager:RemoteConfig", key + " = " + text);
    }
    // This default applies before the cloud is ready too, because text is still empty then. Other
    // keys simply return the empty text.
    if (text.empty() && key == "SpreadConf") {
        return mDefaultMoreGames;
    }
    return text;
}

bool SdkManager::GetRemoteConfigBooleanValue(const std::string& key) const {
    if (!isCloudInited || !remoteConfigValue) {
        return false;
    }
    nlohmann::json value = remoteConfigValue(key);
    // Numbers do not count: the JSON number 1 reads false while the text "1" reads true. The
    // comparison is exact, so "TRUE" reads false.
    bool result = value.is_boolean() ? value.get<bool>()
                                     : value.is_string() && (value == "true" || value == "1");
    Log::Info("SdkManager:RemoteConfig", key + " = " + (result ? "true" : "false"));
    return result;
}

const std::vector<std::string>& SdkManager::SocialPermissions() {
    static const std::vector<std::string> permissions = {"public_profile", "gaming_profile",
                                                         "gaming_user_picture", "email"};
    return permissions;
}

void SdkManager::SocialLogin(std::function<void(int)> onSuccess, std::function<void()> onFailure) {
    if (!providers_.social) {
        Log::Warn("SdkManager:SocialLogin", "no social SDK");
        if (onFailure) {
            onFailure();
        }
        return;
    }
    // The callbacks move into the lambda so that they outlive this call. It also captures this, so
    // the manager must still exist when the login ends.
    providers_.social->Login(SocialPermissions(), [this, onSuccess = std::move(onSuccess),
                                                   onFailure = std::move(onFailure)](
                                                      const SocialSdk::LoginResult& r) {
        using Status = SocialSdk::LoginResult::Status;
        // Both the result and the SDK's own state must say logged in; a result that the SDK does
        // not confirm takes the failure path below.
        if (r.status == Status::LoggedIn && providers_.social->IsLoggedIn()) {
            // The user id is an account id: it stays out of the log.
            Log::Info("SdkManager:SocialLogin", "logged in");
            CheckLoginUserId(r.userId, onSuccess);
            return;
        }
        Log::Info("SdkManager:SocialLogin", r.status == Status::Cancelled ? "cancelled" : "failed");
        if (onFailure) {
            onFailure();
        }
    });
}

bool SdkManager::IsSocialLoggedIn() const {
    return providers_.social && providers_.social->IsLoggedIn();
}

void SdkManager::SocialLogout() {
    if (providers_.social) {
        providers_.social->Logout();
    }
}

std::string SdkManager::GetShareLink(const std::string& pageType) {
    if (webCfgUrl.empty()) {
        return "";
    }
    // Only a non-empty text is kept, so calls made before remote config is ready try again later.
    // Once filled, the cache is not read anew and later remote changes have no effect on it.
    if (webCfgShare.empty()) {
        webCfgShare = GetRemoteConfigStringValue("WEB_CFG_SHARE");
    }
    std::string page;
    if (!webCfgShare.empty()) {
        std::string error;
        std::optional<nlohmann::json> cfg = JsonFile::Parse(webCfgShare, error);
        // A broken configuration is logged and the link still gets built, because page stays empty
        // and the fallback below takes over. A missing page type, an empty list or a picked entry
        // that is not a string ends there too.
        if (!cfg) {
            Log::Error("SdkManager:GetShareLink", "WEB_CFG_SHARE: " + error);
        } else if (cfg->is_object() && cfg->contains(pageType)) {
            const nlohmann::json& entry = (*cfg)[pageType];
            if (entry.is_array() && !entry.empty()) {
                // Without a random source the first entry of the list is used.
                int i = Random::instance
                            ? Random::instance->Range(0, static_cast<int>(entry.size()))
                            : 0;
                const nlohmann::json& pick = entry[static_cast<size_t>(i)];
                page = pick.is_string() ? pick.get<std::string>() : "";
            } else if (entry.is_string()) {
                page = entry.get<std::string>();
            }
        }
    }
    if (page.empty()) {
        // With mAppTxt "app" and page type "level" the page is "app/level.html", and webCfgUrl is
        // put in front of it below.
        page = mAppTxt.empty() ? mDefaultShareLink : mAppTxt + "/" + pageType + ".html";
    }
    return webCfgUrl + "/" + page;
}

void SdkManager::SocialShareLink(const std::string& url,
                                 std::function<void(int)> onShareCompleted) {
    if (socialShare) {
        socialShare(url, std::move(onShareCompleted));
    } else if (onShareCompleted) {
        // Answers at once when no share service is set, so a caller waiting for the result is not
        // left hanging.
        onShareCompleted(0);
    }
}

// --- start-up and device services ----------------------------------------------------------

void SdkManager::InitSdk(const nlohmann::json& defaultRemoteCfg) {
    if (IsInited) {
        return;
    }
    // Raised before startup runs, so an InitSdk call made from within the start-up returns at once
    // instead of starting it again. It is raised even when no startup hook is set, and a hook
    // assigned afterwards is not run.
    IsInited = true;
    IsDebug = false;
    if (startup) {
        startup(defaultRemoteCfg);
    }
}

bool SdkManager::NetworkAvailable() const {
    // Without a probe the device counts as online.
    return networkProbe ? networkProbe() : true;
}

std::string SdkManager::GetAndroidID() const {
    return "unknown";
}

int64_t SdkManager::GetCurTimeStamp() const {
    return environment_.clock ? environment_.clock->UnixSeconds() : 0;
}

int SdkManager::ReadInt(const char* key) const {
    return environment_.store ? environment_.store->GetInt(key, 0) : 0;
}

// Flushes on every write, so a value set here does not wait for a later save. Without a store it
// is dropped and the next read gives 0.
void SdkManager::WriteInt(const char* key, int value) {
    if (environment_.store) {
        environment_.store->SetInt(key, value);
        environment_.store->Flush();
    }
}

int SdkManager::OnlineTime() const {
    return ReadInt(kOnlineTimeKey);
}
void SdkManager::SetOnlineTime(int seconds) {
    WriteInt(kOnlineTimeKey, seconds);
}

std::string SdkManager::FirstLoginDay() const {
    return environment_.store ? environment_.store->GetString(kFirstLoginDayKey, "") : "";
}

void SdkManager::SetFirstLoginDay(const std::string& day) {
    if (environment_.store) {
        environment_.store->SetString(kFirstLoginDayKey, day);
        environment_.store->Flush();
    }
}

std::optional<int> SdkManager::DaysSinceFirstLogin() const {
    std::string text = FirstLoginDay();
    // No stored day and no clock both give no value rather than 0, since 0 means the install day.
    if (text.empty() || !environment_.clock) {
        return std::nullopt;
    }
    auto first = DateText::Parse(text);
    if (!first) {
        Log::Warn("SdkManager:FirstLoginDay", "first-login day '" + text + "' is not a date");
        return std::nullopt;
    }
    // The first-login day goes first, so the count grows as time passes.
    return DateText::DaysBetween(*first, environment_.clock->Now());
}

// --- ad-mediation wrapper ----------------------------------------------------------------------

void SdkManager::InitAdSDK() {
    if (adUnits) {
        adUnits->InitAdSDK();
    }
}

// While adUnits is null this returns false and runs none of the three callbacks, so the caller
// must act on the return value. ShowAdInterstitial below behaves the same way.
bool SdkManager::ShowAdRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                                   std::function<void()> failEvent,
                                   std::function<void()> cancelEvent) {
    return adUnits && adUnits->ShowAdRewardVideo(placeName, std::move(overEvent),
                                                 std::move(failEvent), std::move(cancelEvent));
}

bool SdkManager::ShowAdInterstitial(std::function<void()> closeEvent,
                                    std::function<void()> failedEvent,
                                    const std::string& placeName) {
    return adUnits &&
           adUnits->ShowAdInterstitial(std::move(closeEvent), std::move(failedEvent), placeName);
}

// Returns true while adUnits is null, unlike the two show calls above, so true alone does not mean
// that a banner is visible.
bool SdkManager::ShowAdBanner() {
    return adUnits ? adUnits->ShowAdBanner() : true;
}

void SdkManager::HideAdBanner() {
    if (adUnits) {
        adUnits->HideAdBanner();
    }
}

int SdkManager::RewardADSDisplayCount() const {
    return ReadInt(kRewardShowCountKey);
}
// Takes the new total, not an increment: to count one more display, the caller reads the count,
// adds one and sets it. The other two counters work the same way.
void SdkManager::SetRewardADSDisplayCount(int value) {
    WriteInt(kRewardShowCountKey, value);
}
int SdkManager::InterstitialADSDisplayCount() const {
    return ReadInt(kInterShowCountKey);
}
void SdkManager::SetInterstitialADSDisplayCount(int value) {
    WriteInt(kInterShowCountKey, value);
}
int SdkManager::RewardADSReceivedCount() const {
    return ReadInt(kRewardRecvCountKey);
}
void SdkManager::SetRewardADSReceivedCount(int value) {
    WriteInt(kRewardRecvCountKey, value);
}

}  // namespace manna
