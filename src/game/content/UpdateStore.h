#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The content update's persistent key: the version of the content last downloaded
// completely (empty until then). Flushed when written, not mirrored.
class UpdateStore {
public:
    static constexpr const char* kNativeResVerKey = "qz_NativeResVer";

    explicit UpdateStore(KeyValueStore& store) : keys_(store, nullptr) {}

    std::string NativeResVer() const { return keys_.Text(kNativeResVerKey, ""); }
    void SetNativeResVer(const std::string& ver) {
        keys_.SetText(kNativeResVerKey, ver, FeatureStore::kFlushed);
    }

private:
    FeatureStore keys_;
};

}  // namespace manna
