#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/online/CloudStore.h"
#include "platform/CloudAuth.h"

namespace manna {

class CloudDatabase;
class SdkManager;

// The install's player record in the cloud database, "uc_users/<uid>": anonymous sign-in,
// the "login" event that describes the device, the record made at the first sign-in
// (regTime, lastLoginTime, token, afid) and touched at every later one, the push token, and
// the mirror of progress values (SdkManager::SavePlayerData, whose hook this sets) while the
// player is logged in with the social network and the database switches are on.
class CloudPlayerRecord {
public:
    static CloudPlayerRecord* instance;

    static constexpr const char* kUsers = "uc_users";

    // What the "login" event says about the app and the device.
    struct Device {
        std::string appVersion;
        std::string appID;
        std::string deviceName;
        std::string deviceModel;
        std::string deviceType;
        std::string deviceID;
        std::string deviceOS;
        std::string language;
        std::string platform;
    };

    CloudPlayerRecord(SdkManager& sdk, KeyValueStore& store, Device device);
    ~CloudPlayerRecord();
    CloudPlayerRecord(const CloudPlayerRecord&) = delete;
    CloudPlayerRecord& operator=(const CloudPlayerRecord&) = delete;

    // Once the cloud is up: signs in with auth, then works on the record in db.
    void SignInAnonymously(CloudAuth& auth, CloudDatabase& db);
    // The database goes: nothing more is written.
    void ForgetDatabase() { db_ = nullptr; }
    void AuthStateChanged(const CloudAuth::User& user);
    void SignInSuccess(const CloudAuth::User& user);
    void OnTokenReceived(const std::string& token);
    // A push message: only logged (its notification and data, the link masked of nothing).
    void OnMessageReceived(const nlohmann::json& message);
    void SavePlayerData(const std::string& key, const nlohmann::json& value);

    // "uc_users/<uid>" and below.
    std::string RecordPath() const;

private:
    void OnRecordRead(const nlohmann::json& record, int64_t loginTime);

    SdkManager& sdk_;
    CloudStore keys_;
    Device device_;
    CloudDatabase* db_ = nullptr;
    bool signedIn_ = false;
};

}  // namespace manna
