#pragma once

#include <string>

#include "game/core/FeatureStore.h"
#include "game/core/SdkManager.h"

namespace manna {

// The cloud record's local keys: the cloud user id and the push registration token, each
// flushed when written and never mirrored. (The social account id "Key_thi_uid" is
// SdkManager's, written by CheckLoginUserId.)
class CloudStore {
public:
    explicit CloudStore(KeyValueStore& store) : keys_(store, nullptr) {}

    std::string CloudAuthId() const { return keys_.Text(SdkManager::KEY_CLOUDAUTH_ID, ""); }
    void SetCloudAuthId(const std::string& id) {
        keys_.SetText(SdkManager::KEY_CLOUDAUTH_ID, id, FeatureStore::kFlushed);
    }
    std::string PushToken() const { return keys_.Text(SdkManager::KEY_PUSH_TOKEN, ""); }
    void SetPushToken(const std::string& token) {
        keys_.SetText(SdkManager::KEY_PUSH_TOKEN, token, FeatureStore::kFlushed);
    }

private:
    FeatureStore keys_;
};

}  // namespace manna
