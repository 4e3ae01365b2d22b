#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The collection's own persistent keys: one flag per gift box, set once its gift was taken.
// Neither flushed at once nor mirrored.
class CollectionStore {
public:
    static constexpr const char* kGiftKeyPrefix = "collectgift";
    static constexpr const char* kGiftKeySuffix = "state";

    explicit CollectionStore(KeyValueStore& store) : keys_(store, nullptr) {}

    // "collectgift" + id + "state".
    static std::string GiftKey(int id);

    bool GetCollectGiftState(int id) const { return keys_.Flag(GiftKey(id)); }
    void SetCollectGiftState(int id) { keys_.SetFlag(GiftKey(id), true, FeatureStore::kKept); }

private:
    FeatureStore keys_;
};

}  // namespace manna
