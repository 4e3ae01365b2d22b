#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The lucky wheel's own persistent keys: the day its spins were last counted and the spins
// marked that day. Both are flushed at once and not mirrored. (The once-per-player free spin
// is the player store's "firstluckytrun".)
class LuckyWheelStore {
public:
    static constexpr const char* kDayKey = "lunckywheelday";
    static constexpr const char* kStateKey = "lunckywheelstate";

    explicit LuckyWheelStore(KeyValueStore& store) : keys_(store, nullptr) {}

    // The stored day as text; def when absent.
    std::string Day(const std::string& def) const { return keys_.Text(kDayKey, def); }
    // A new day: stores it and clears the spins marked.
    void StartDay(const std::string& day);
    // 0 = none marked today, 1 = the free (or a first video) spin, 2 = two, 3 = three.
    int MarkedSpins() const { return keys_.Int(kStateKey, 0); }
    void SetMarkedSpins(int marked) { keys_.SetInt(kStateKey, marked, FeatureStore::kFlushed); }

private:
    FeatureStore keys_;
};

}  // namespace manna
