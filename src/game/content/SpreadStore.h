#pragma once

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The cross-promotion's own persistent key: the list "version" whose banner pictures are in
// the cache. Flushed when written, not mirrored.
class SpreadStore {
public:
    static constexpr const char* kCfgVerKey = "SpreaderCfgVer";

    explicit SpreadStore(KeyValueStore& store) : keys_(store, nullptr) {}

    int CfgVer() const { return keys_.Int(kCfgVerKey, 0); }
    void SetCfgVer(int version) { keys_.SetInt(kCfgVerKey, version, FeatureStore::kFlushed); }

private:
    FeatureStore keys_;
};

}  // namespace manna
