#pragma once

#include <string>
#include <vector>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The faith tree's persistent keys. Every write is flushed at once, except the unlocked
// cards, which wait for the store's next flush; none is mirrored. Pop slots and unlocked
// cards are decimal ints joined by "," (the cards with a "," after each).
class FaithStore {
public:
    static constexpr const char* kLevelKey = "faith_level";
    static constexpr const char* kTotalKey = "faith_total";
    static constexpr const char* kTreeStatusKey = "faith_tree_status";
    static constexpr const char* kDailyKey = "faith_daily";
    static constexpr const char* kDailyLevelCompKey = "faith_dailyLevelComp";
    static constexpr const char* kCardsUnlockedKey = "faith_cards_unlocked";
    static constexpr const char* kCardWillGotKey = "faith_cardId_wgot";
    static constexpr const char* kLastDayKey = "faith_lastDay";
    static constexpr const char* kSignInIdxKey = "faith_signInIdx";
    static constexpr const char* kSignInTimeKey = "faith_signInTime";
    static constexpr const char* kOnlineTimeKey = "faith_onlineTime";
    static constexpr const char* kOnlineProgressKey = "faith_onlineProgress";
    static constexpr const char* kOnlineStatusKey = "faith_onlineStatus";
    static constexpr const char* kDailyChapterKey = "faith_dailyChapter";
    static constexpr const char* kDailyChapterProgressKey = "faith_dailyChapterProgress";
    static constexpr const char* kDailyChapterStatusKey = "faith_dailyChapterStatus";
    static constexpr const char* kDailyPropKey = "faith_dailyProp";
    static constexpr const char* kDailyPropProgressKey = "faith_dailyPropProgress";
    static constexpr const char* kDailyPropStatusKey = "faith_dailyPropStatus";
    static constexpr const char* kBindSocialKey = "faith_linkora";
    static constexpr const char* kBindSocialStatusKey = "faith_linkoraStatus";

    // The nine task keys the daily reset clears.
    static const std::vector<const char*>& DailyTaskKeys();

    explicit FaithStore(KeyValueStore& store) : keys_(store, nullptr) {}

    int Int(const char* key, int def = 0) const { return keys_.Int(key, def); }
    void SetInt(const char* key, int value) { keys_.SetInt(key, value, FeatureStore::kFlushed); }
    std::string Text(const char* key) const { return keys_.Text(key, ""); }
    void SetText(const char* key, const std::string& value);

    // Splits on sep, skipping empty pieces; a piece that is not an int is left out and
    // counted in bad (when given).
    static std::vector<int> BuildListFromString(const std::string& values, char sep,
                                                int* bad = nullptr);
    // Each value's decimal text with sep between them and none after the last.
    static std::string BuildStringFromCollection(const std::vector<int>& values, char sep);

private:
    FeatureStore keys_;
};

}  // namespace manna
