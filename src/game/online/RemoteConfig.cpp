/*
 * Keeps the remote settings in two layers, defaults and fetched values, and answers lookups from
 * the fetched layer first. InitializeRemoteConfig fills the defaults and starts the fetch;
 * FetchComplete checks each value, stores the good ones, updates SdkManager's three cloud switches
 * and then tells onFetchEnded. SdkManager reads through a hook that the constructor sets and the
 * destructor clears.
 */
#include "game/online/RemoteConfig.h"

#include <array>
#include <string_view>

#include "game/core/SdkManager.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr std::array<std::string_view, 4> kTextKeys = {
    RemoteConfig::kUpdate, RemoteConfig::kLinkDownload, RemoteConfig::kWebShare,
    RemoteConfig::kSpread};
constexpr std::array<std::string_view, 3> kSwitchKeys = {
    RemoteConfig::kDbOpen, RemoteConfig::kDataSave, RemoteConfig::kEventOpen};

bool IsOneOf(const std::string& key, const auto& keys) {
    for (std::string_view known : keys) {
        if (known == key) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The hook captures this object's address, so the SdkManager must outlive it and the object must
// not be copied or moved.
RemoteConfig::RemoteConfig(SdkManager& sdk, std::string storeListing)
    : sdk_(sdk), storeListing_(std::move(storeListing)) {
    sdk_.remoteConfigValue = [this](const std::string& key) { return Value(key); };
}

RemoteConfig::~RemoteConfig() {
    sdk_.remoteConfigValue = nullptr;
}

std::optional<nlohmann::json> RemoteConfig::Checked(const std::string& key,
                                                    const nlohmann::json& value,
                                                    std::string& reason) {
    if (IsOneOf(key, kSwitchKeys)) {
        if (value.is_boolean()) {
            return value;
        }
        // Turned into a real boolean here, before the general text branch could keep it as a
        // string. The match is exact: "True" and the number 1 are refused.
        if (value == "true" || value == "false") {
            return nlohmann::json(value == "true");
        }
        reason = "wants true or false";
        return std::nullopt;
    }
    if (value.is_string()) {
        if (value.get_ref<const std::string&>().size() > kMaxTextBytes) {
            reason = "is longer than " + std::to_string(kMaxTextBytes) + " bytes";
            return std::nullopt;
        }
        return value;
    }
    // Strings have already returned, so a text key that gets here holds some other type.
    if (IsOneOf(key, kTextKeys)) {
        reason = "wants a text";
        return std::nullopt;
    }
    if (value.is_boolean() || value.is_number()) {
        return value;
    }
    reason = "wants a text, a number or true/false";
    return std::nullopt;
}

void RemoteConfig::InitializeRemoteConfig(RemoteConfigService& service) {
    if (!sdk_.isCloudInited) {
        return;
    }
    service_ = &service;
    // Anything but an object is replaced by an empty one, as the assignments by key below need an
    // object. They also override entries of the same name in the game's own defaults.
    defaults_ =
        sdk_.defaultRemoteConfig.is_object() ? sdk_.defaultRemoteConfig : nlohmann::json::object();
    defaults_[kUpdate] = "";
    defaults_[kLinkDownload] = storeListing_;
    // The switches default to their present state, so a fetch that leaves one out does not change
    // it.
    defaults_[kDbOpen] = sdk_.CloudDbEnabled;
    defaults_[kDataSave] = sdk_.CloudDataEnabled;
    defaults_[kEventOpen] = sdk_.CloudEventEnabled;
    FetchDataAsync();
    sdk_.GetShareLink("101");
}

void RemoteConfig::FetchDataAsync() {
    // fetchStarted_ is not lowered again, so a failed or cancelled fetch is not repeated.
    if (!service_ || fetchStarted_) {
        return;
    }
    fetchStarted_ = true;
    service_->Fetch([this](RemoteConfigService::Fetched fetched) { FetchComplete(fetched); });
}

void RemoteConfig::FetchComplete(const RemoteConfigService::Fetched& fetched) {
    using Ending = RemoteConfigService::Ending;
    if (fetched.ending == Ending::Cancelled) {
        Log::Info("RemoteConfig:FetchComplete", "the fetch was cancelled; the defaults stay");
    } else if (fetched.ending == Ending::Failed) {
        Log::Warn("RemoteConfig:FetchComplete",
                  "the fetch failed (" + fetched.error + "); the current values stay");
    } else {
        // Values are judged one by one: a refused one costs only its own key, which keeps what it
        // had.
        for (auto it = fetched.values.begin(); it != fetched.values.end(); ++it) {
            std::string reason;
            if (std::optional<nlohmann::json> value = Checked(it.key(), it.value(), reason)) {
                values_[it.key()] = std::move(*value);
            } else {
                Log::Warn("RemoteConfig:FetchComplete",
                          "refused the value of " + it.key() + ": " + reason);
            }
        }
        fetched_ = true;
        // Read back through SdkManager and not from the fetched values, so a missing or refused
        // switch falls back to its default.
        sdk_.CloudDbEnabled = sdk_.GetRemoteConfigBooleanValue(kDbOpen);
        sdk_.CloudDataEnabled = sdk_.GetRemoteConfigBooleanValue(kDataSave);
        sdk_.CloudEventEnabled = sdk_.GetRemoteConfigBooleanValue(kEventOpen);
        Log::Info("RemoteConfig:FetchComplete",
                  "fetched " + std::to_string(values_.size()) + " values");
    }
    // Called last, so the listener already sees the new values and switches. It runs after a
    // failure too, when the values are unchanged.
    if (fetched.ending != Ending::Cancelled && onFetchEnded) {
        onFetchEnded();
    }
}

nlohmann::json RemoteConfig::Value(const std::string& key) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        return *it;
    }
    auto def = defaults_.find(key);
    return def != defaults_.end() ? *def : nlohmann::json();
}

}  // namespace manna
