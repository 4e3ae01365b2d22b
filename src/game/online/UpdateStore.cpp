/*
 * Starts a day's count at 1, because the prompt opening the day counts.
 */
#include "game/online/UpdateStore.h"

namespace manna {

void UpdateStore::StartDay(const std::string& day) {
    keys_.SetText(kTipDayKey, day, FeatureStore::kKept);
    keys_.SetInt(kTipNumKey, 1, FeatureStore::kFlushed);
}

}  // namespace manna
