/*
 * Ties an anonymous sign-in to a player record in the cloud database. SignInAnonymously keeps the
 * database and leads through its callback to SignInSuccess, which sets the uid, sends the login
 * event and reads the record; OnRecordRead then creates or touches it. The uid held by SdkManager
 * is part of the record's path, so it has to be set before a read or write. Progress values arrive
 * separately, through the playerDataMirror hook.
 */
#include "game/online/CloudPlayerRecord.h"

#include "game/core/SdkManager.h"
#include "platform/CloudDatabase.h"
#include "platform/Log.h"
#include "platform/SecretMask.h"

namespace manna {

CloudPlayerRecord* CloudPlayerRecord::instance = nullptr;

CloudPlayerRecord::CloudPlayerRecord(SdkManager& sdk, KeyValueStore& store, Device device)
    : sdk_(sdk), keys_(store), device_(std::move(device)) {
    instance = this;
    sdk_.playerDataMirror = [this](const std::string& key, const nlohmann::json& value) {
        SavePlayerData(key, value);
    };
}

CloudPlayerRecord::~CloudPlayerRecord() {
    // The hook captured this object, so a mirror call after destruction would run on a dead
    // pointer.
    sdk_.playerDataMirror = nullptr;
    // A newer object may have taken over instance; its pointer is then left alone.
    if (instance == this) {
        instance = nullptr;
    }
}

std::string CloudPlayerRecord::RecordPath() const {
    return std::string(kUsers) + "/" + sdk_.uid;
}

void CloudPlayerRecord::SignInAnonymously(CloudAuth& auth, CloudDatabase& db) {
    if (!sdk_.isCloudInited) {
        return;
    }
    // Set before the sign-in starts, because SignInSuccess needs db_ to read the record.
    db_ = &db;
    auth.SignInAnonymously([this](CloudAuth::Ending ending, CloudAuth::User user) {
        if (ending != CloudAuth::Ending::Done) {
            Log::Error("CloudPlayerRecord:SignIn", ending == CloudAuth::Ending::Cancelled
                                                       ? "anonymous sign-in was cancelled"
                                                       : "anonymous sign-in failed");
            return;
        }
        Log::Info("CloudPlayerRecord:SignIn",
                  "signed in as '" + user.displayName + "' (" + SecretMask::Id(user.id) + ")");
        SignInSuccess(user);
    });
}

void CloudPlayerRecord::AuthStateChanged(const CloudAuth::User& user) {
    // An empty id leaves the uid already held, in memory and in the store, as it is.
    if (user.id.empty()) {
        return;
    }
    sdk_.uid = user.id;
    keys_.SetCloudAuthId(user.id);
}

void CloudPlayerRecord::SignInSuccess(const CloudAuth::User& user) {
    // signedIn_ limits the login event and the record read to one time per object, even if success
    // is reported again.
    if (user.id.empty() || signedIn_) {
        return;
    }
    signedIn_ = true;
    sdk_.uid = user.id;
    keys_.SetCloudAuthId(user.id);
    // Taken once, so the login event and the record carry the same time.
    int64_t t = sdk_.GetCurTimeStamp();
    if (sdk_.CloudEventEnabled) {
        AnalyticsParams params = AnalyticsParams::object();
        params["appVersion"] = device_.appVersion;
        params["appID"] = device_.appID;
        params["deviceName"] = device_.deviceName;
        params["deviceModel"] = device_.deviceModel;
        params["deviceType"] = device_.deviceType;
        params["deviceID"] = device_.deviceID;
        params["deviceOS"] = device_.deviceOS;
        params["country"] = device_.language;
        params["deviceLanguage"] = device_.language;
        params["uid"] = sdk_.uid;
        params["appPlatform"] = device_.platform;
        params["loginTime"] = std::to_string(t);
        params["androidID"] = sdk_.GetAndroidID();
        sdk_.LogEvent("login", params);
    }
    // Tested after the event, since the event has its own switch and goes out even with the
    // database off.
    if (!sdk_.CloudDbEnabled || !sdk_.CloudDataEnabled || !db_) {
        return;
    }
    db_->Read(RecordPath(), [this, t](CloudDatabase::Ending ending, nlohmann::json record) {
        // After a failed read the record may still exist, and creating one now could replace its
        // regTime.
        if (ending != CloudDatabase::Ending::Done) {
            Log::Warn("CloudPlayerRecord:Read",
                      "the player record could not be read; nothing "
                      "is written in this run");
            return;
        }
        OnRecordRead(record, t);
    });
}

void CloudPlayerRecord::OnRecordRead(const nlohmann::json& record, int64_t loginTime) {
    // Anything but an object counts as no record yet; this is the one branch that writes regTime.
    if (!record.is_object()) {
        nlohmann::ordered_json player;
        player["regTime"] = loginTime;
        player["lastLoginTime"] = loginTime;
        player["token"] = sdk_.pushToken;
        player["afid"] = "";
        db_->Write(RecordPath(), player);
        Log::Info("CloudPlayerRecord:Create", "made the player record");
        return;
    }
    // Addresses the single field, so regTime is not sent again.
    db_->Write(RecordPath() + "/lastLoginTime", loginTime);
    auto token = record.find("token");
    // The type is tested before get, which throws on a value that is not a string.
    bool hasToken =
        token != record.end() && token->is_string() && !token->get<std::string>().empty();
    std::string stored = keys_.PushToken();
    // The stored token fills a gap only; a token already in the record is not replaced.
    if (!hasToken && !stored.empty()) {
        db_->Write(RecordPath() + "/token", stored);
    }
}

void CloudPlayerRecord::OnTokenReceived(const std::string& token) {
    sdk_.pushToken = token;
    // Nothing goes to the database here: at sign-in a new record takes the token from memory, and
    // an existing record without one takes the stored copy.
    keys_.SetPushToken(token);
    Log::Info("CloudPlayerRecord:Token", "push token " + SecretMask::Id(token));
}

void CloudPlayerRecord::OnMessageReceived(const nlohmann::json& message) {
    Log::Info("CloudPlayerRecord:Message", message.is_object() ? message.dump() : "(empty)");
}

void CloudPlayerRecord::SavePlayerData(const std::string& key, const nlohmann::json& value) {
    // The uid test matters for the path: with an empty uid, key "a" would go to "uc_users//a".
    if (!sdk_.IsSocialLoggedIn() || !sdk_.isCloudInited || !sdk_.CloudDbEnabled ||
        !sdk_.CloudDataEnabled || sdk_.uid.empty() || !db_) {
        return;
    }
    // The key becomes part of the path, so it is checked before it is joined on.
    if (!CloudDatabase::IsValidPath(key)) {
        Log::Warn("CloudPlayerRecord:SavePlayerData", "refused the key '" + key + "'");
        return;
    }
    db_->Write(RecordPath() + "/" + key, nlohmann::ordered_json(value));
}

}  // namespace manna
