/*
 * Starts a wheel day by storing its date, then zeroing the spin count.
 */
#include "game/rewards/LuckyWheelStore.h"

namespace manna {

void LuckyWheelStore::StartDay(const std::string& day) {
    keys_.SetText(kDayKey, day, FeatureStore::kKept);
    keys_.SetInt(kStateKey, 0, FeatureStore::kFlushed);
}

}  // namespace manna
