#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/RemoteConfigService.h"

namespace manna {

class SdkManager;

// The remote configuration: the defaults the game registers, one fetch per process whose
// values overwrite the three cloud switches, and the current value of each key for
// SdkManager's readers (its remoteConfigValue hook, set while this lives). A fetched value
// of the wrong type for its key is refused with one log line; the default stays.
class RemoteConfig {
public:
    static constexpr const char* kUpdate = "APP_CFG_UPDATE";
    static constexpr const char* kLinkDownload = "APP_CFG_LINK_DOWNLOAD";
    static constexpr const char* kDbOpen = "APP_CFG_DB_OPEN";
    static constexpr const char* kDataSave = "APP_CFG_DATA_SAVE";
    static constexpr const char* kEventOpen = "APP_CFG_EVENT_OPEN";
    static constexpr const char* kWebShare = "WEB_CFG_SHARE";
    static constexpr const char* kSpread = "SpreadConf";
    // The longest text value kept.
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    // storeListing: this app's store page, the default of APP_CFG_LINK_DOWNLOAD.
    RemoteConfig(SdkManager& sdk, std::string storeListing);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Once the cloud is up: registers the defaults, starts the fetch (once per process) and
    // reads the share pages once.
    void InitializeRemoteConfig(RemoteConfigService& service);
    void FetchDataAsync();
    void FetchComplete(const RemoteConfigService::Fetched& fetched);

    // The current value of a key: fetched, else the default; null when neither.
    nlohmann::json Value(const std::string& key) const;
    const nlohmann::json& Defaults() const { return defaults_; }
    bool HasFetched() const { return fetched_; }

    // The value as the game may keep it: a text key takes a string, a switch a bool (or the
    // text "true"/"false"), another key a string, bool or number; nullopt with the reason.
    static std::optional<nlohmann::json> Checked(const std::string& key,
                                                 const nlohmann::json& value, std::string& reason);

    // Runs once the fetch has completed or failed (not when cancelled as the game ends).
    std::function<void()> onFetchEnded;

private:
    SdkManager& sdk_;
    std::string storeListing_;
    RemoteConfigService* service_ = nullptr;
    nlohmann::json defaults_ = nlohmann::json::object();
    nlohmann::json values_ = nlohmann::json::object();
    bool fetchStarted_ = false;
    bool fetched_ = false;
};

}  // namespace manna
