/*
 * Passes typed reads straight to the key-value store and funnels writes through one finishing
 * step. A setter stores the value first, then Finish flushes and mirrors as the Write flags ask,
 * so the flush already covers the new value.
 */
#include "game/core/FeatureStore.h"

#include "game/core/SdkManager.h"
#include "platform/KeyValueStore.h"

namespace manna {

FeatureStore::FeatureStore(KeyValueStore& store, SdkManager* mirror)
    : store_(store), mirror_(mirror) {}

int FeatureStore::Int(const std::string& key, int def) const {
    return store_.GetInt(key, def);
}

bool FeatureStore::Flag(const std::string& key) const {
    return store_.GetInt(key, 0) == 1;
}

std::string FeatureStore::Text(const std::string& key, const std::string& def) const {
    return store_.GetString(key, def);
}

void FeatureStore::Finish(const std::string& key, Write how, const auto& value) {
    if (how.flush) {
        store_.Flush();
    }
    // Without a mirror the flag is ignored and the value stays local.
    if (how.mirror && mirror_) {
        mirror_->SavePlayerData(key, value);
    }
}

void FeatureStore::SetInt(const std::string& key, int value, Write how) {
    store_.SetInt(key, value);
    Finish(key, how, value);
}

void FeatureStore::SetFlag(const std::string& key, bool value, Write how) {
    // Goes through SetInt, so a mirrored flag is sent as the int 0 or 1, not as a bool.
    SetInt(key, value ? 1 : 0, how);
}

void FeatureStore::SetText(const std::string& key, const std::string& value, Write how) {
    store_.SetString(key, value);
    Finish(key, how, value);
}

}  // namespace manna
