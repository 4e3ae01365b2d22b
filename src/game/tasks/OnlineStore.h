#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The online rewards' persistent keys: the day of the count, the seconds counted that day and
// one collected mark per step. Flushed at once, not mirrored.
class OnlineStore {
public:
    static constexpr const char* kDayKey = "onlinetimeday";
    static constexpr const char* kCountKey = "onlinetimecount";

    explicit OnlineStore(KeyValueStore& store) : keys_(store, nullptr) {}

    // "onlinereward" + i + "collectstate".
    static std::string CollectKey(int i);

    std::string Day(const std::string& def) const { return keys_.Text(kDayKey, def); }
    void SetDay(const std::string& day) { keys_.SetText(kDayKey, day, FeatureStore::kFlushed); }
    int Count() const { return keys_.Int(kCountKey, 0); }
    // Written every counted second, so not flushed each time: a pause or quit commits it.
    void SetCount(int seconds) { keys_.SetInt(kCountKey, seconds, FeatureStore::kKept); }
    bool Collected(int i) const { return keys_.Flag(CollectKey(i)); }
    void SetCollected(int i, bool collected) {
        keys_.SetFlag(CollectKey(i), collected, FeatureStore::kFlushed);
    }

private:
    FeatureStore keys_;
};

}  // namespace manna
