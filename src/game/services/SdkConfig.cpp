/*
 * Turns the services' JSON text into typed settings, copies them into the SDK manager and produces
 * a masked form for the log. Parsing is lenient: a member that is absent or of the wrong type
 * becomes an empty text or false, and only a document that is not an object sets an error here.
 * Masking works from a list of public names, so a member added later stays hidden until it is
 * listed.
 */
#include "game/services/SdkConfig.h"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/SdkManager.h"
#include "platform/JsonFile.h"

namespace manna {

namespace {

// Members whose values are not secret and may appear in the log.
constexpr std::array<std::string_view, 9> kPublicMembers = {
    "IsDebug",          "WebHost",        "DefaultShareLink",
    "DefaultMoreGames", "CloudDbEnabled", "CloudEventEnabled",
    "CloudDataEnabled", "CloudEnabled",   "AppTxt",
};

// The match is exact and case-sensitive; a name in another spelling is masked.
bool IsPublic(const std::string& name) {
    for (auto member : kPublicMembers) {
        if (member == name) {
            return true;
        }
    }
    return false;
}

// Absent members, numbers, arrays, booleans and null all give an empty text.
std::string Text(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        return "";
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // AttributionEvents may be written as an object rather than as a JSON text.
    return it->is_object() ? it->dump() : "";
}

bool Flag(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    // Only a JSON true counts; the text "true" or the number 1 reads as false.
    return it != doc.end() && it->is_boolean() && it->get<bool>();
}

nlohmann::json Masked(const nlohmann::json& value) {
    // Empty texts stay visible, so the log shows which settings are unset.
    if (value.is_string() && value.get<std::string>().empty()) {
        return value;
    }
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys stay and each value is masked whole, so a nested object does not show its inner
            // names.
            out[it.key()] = SdkConfig::kMask;
        }
        return out;
    }
    return SdkConfig::kMask;
}

}  // namespace

SdkConfig SdkConfig::Parse(const std::string& text, std::string& error) {
    SdkConfig config;
    std::optional<nlohmann::json> parsed = JsonFile::Parse(text, error);
    if (!parsed || !parsed->is_object()) {
        // The parser's own message is worked into the new one before it is overwritten; valid JSON
        // of another type, such as an array, gets the short form.
        error = parsed ? "not a JSON object" : "not a JSON object (" + error + ")";
        return config;
    }
    const nlohmann::json& doc = *parsed;
    config.AnalyticsKey = Text(doc, "AnalyticsKey");
    config.AttributionKey = Text(doc, "AttributionKey");
    config.IsDebug = Flag(doc, "IsDebug");
    config.WebHost = Text(doc, "WebHost");
    config.DefaultShareLink = Text(doc, "DefaultShareLink");
    config.DefaultMoreGames = Text(doc, "DefaultMoreGames");
    config.CloudDbEnabled = Flag(doc, "CloudDbEnabled");
    config.CloudEventEnabled = Flag(doc, "CloudEventEnabled");
    config.CloudDataEnabled = Flag(doc, "CloudDataEnabled");
    config.CloudEnabled = Flag(doc, "CloudEnabled");
    config.AppTxt = Text(doc, "AppTxt");
    config.AdSdkKey = Text(doc, "AdSdkKey");
    config.RewardedAdUnitId = Text(doc, "RewardedAdUnitId");
    config.InterAdUnitId = Text(doc, "InterAdUnitId");
    config.BannerAdUnitId = Text(doc, "BannerAdUnitId");
    config.AttributionEvents = Text(doc, "AttributionEvents");
    config.RemoteConfigUrl = Text(doc, "RemoteConfigUrl");
    config.CloudDbUrl = Text(doc, "CloudDbUrl");
    return config;
}

void SdkConfig::ApplyTo(SdkManager& sdk) const {
    // Each of these settings is overwritten, even by an empty value, so a default configuration
    // clears what the manager held before.
    sdk.analyticsKey = AnalyticsKey;
    sdk.attributionKey = AttributionKey;
    sdk.IsDebug = IsDebug;
    sdk.webCfgUrl = WebHost;
    sdk.mDefaultShareLink = DefaultShareLink;
    sdk.mDefaultMoreGames = DefaultMoreGames;
    sdk.CloudDbEnabled = CloudDbEnabled;
    sdk.CloudEventEnabled = CloudEventEnabled;
    sdk.CloudDataEnabled = CloudDataEnabled;
    sdk.CloudEnabled = CloudEnabled;
    sdk.mAppTxt = AppTxt;
    sdk.adSdkKey = AdSdkKey;
    sdk.reAdUnitId = RewardedAdUnitId;
    sdk.interAdUnitId = InterAdUnitId;
    sdk.bannerAdUnitId = BannerAdUnitId;
    sdk.AttributionEvents = AttributionEvents;
    sdk.remoteConfigUrl = RemoteConfigUrl;
    sdk.cloudDbUrl = CloudDbUrl;
}

std::string SdkConfig::Redacted(const std::string& text) {
    std::string error;
    std::optional<nlohmann::json> doc = JsonFile::Parse(text, error);
    if (!doc || !doc->is_object()) {
        // Gives only the size, since a broken text may still contain keys.
        return "(not a JSON object, " + std::to_string(text.size()) + " bytes)";
    }
    nlohmann::json out = nlohmann::json::object();
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const nlohmann::json& value = it.value();
        if (IsPublic(it.key())) {
            out[it.key()] = value;
        } else if (it.key() == "AttributionEvents" && value.is_string()) {
            // Keep the event names, mask their tokens.
            std::optional<nlohmann::json> events = JsonFile::Parse(value.get<std::string>(), error);
            // A text holding {"LOGIN_2":"x"} is logged as an object with LOGIN_2 and a masked
            // value; one that does not parse to an object is masked whole. Events written directly
            // as an object take the branch below, which keeps their names too.
            out[it.key()] = events && events->is_object() ? Masked(*events) : Masked(value);
        } else {
            out[it.key()] = Masked(value);
        }
    }
    return out.dump();
}

}  // namespace manna
