#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

// The update prompt's own keys: the day of the last non-forced prompt ("yyyyMMdd") and how
// many were shown that day. Flushed by the caller, not mirrored.
class UpdateStore {
public:
    static constexpr const char* kTipDayKey = "KEY_APP_UPDATE_TIP";
    static constexpr const char* kTipNumKey = "KEY_APP_UPDATE_TIP_NUM";

    explicit UpdateStore(KeyValueStore& store) : keys_(store, nullptr) {}

    std::string TipDay() const { return keys_.Text(kTipDayKey, ""); }
    int TipNum() const { return keys_.Int(kTipNumKey, 1); }
    void SetTipNum(int shown) { keys_.SetInt(kTipNumKey, shown, FeatureStore::kFlushed); }
    // A new day's first prompt.
    void StartDay(const std::string& day);

private:
    FeatureStore keys_;
};

}  // namespace manna
