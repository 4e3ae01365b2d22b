#include "game/core/SdkManager.h"

#include <algorithm>
#include <map>

#include "platform/AnalyticsSdk.h"
#include "platform/AttributionSdk.h"
#include "platform/CloudAnalytics.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"

namespace manna {

SdkManager* SdkManager::instance = nullptr;

SdkManager::SdkManager(Providers providers) : providers_(providers) {
    instance = this;
}

SdkManager::~SdkManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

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
    if (!params.is_object()) {
        params = AnalyticsParams::object();
    }
    if (!uid.empty()) {
        params["uid"] = uid;
    }
}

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

void SdkManager::LogEvent(const std::string& name, AnalyticsParams& params) {
    AddUid(params);
    SendSocial(name, params);
    std::map<std::string, std::string> texts;
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [key, value] : params.items()) {
        std::string text = ValueText(value);
        texts[key] = text;
        list.emplace_back(key, std::move(text));
    }
    if (providers_.analytics) {
        providers_.analytics->LogEvent(name, texts);
    }
    if (isCloudInited && CloudEventEnabled && providers_.cloud) {
        std::string cloudName = name;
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

void SdkManager::LogEventSocial(const std::string& name, AnalyticsParams& params) {
    AddUid(params);
    SendSocial(name, params);
}

void SdkManager::TrackAttributionEvent(const std::string& name) {
    if (AttributionEvents.empty() || !providers_.attribution) {
        return;
    }
    // Parsed on every call: the table is configuration and small.
    nlohmann::json table = nlohmann::json::parse(AttributionEvents, nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
        Log::Warn("SdkManager:TrackAttributionEvent",
                  "the attribution event table is not a JSON object");
        return;
    }
    auto it = table.find(name);
    if (it == table.end() || !it->is_string()) {
        return;
    }
    std::string token = it->get<std::string>();
    if (!token.empty()) {
        providers_.attribution->TrackEvent(token);
    }
}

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

}  // namespace manna
