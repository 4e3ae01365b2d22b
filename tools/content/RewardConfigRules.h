#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// The reward tables of the home and play screens, every field with its type.
//
// LuckyWheelConfig.json: six prizes (one per segment) of goods 1001, 1002 or 2001 with a
// positive GoodsCount and a GoodsMaxCount of 0 (fixed) or above GoodsCount; six
// RewardsChance weights, rising so that every prize has a chance, the last at least 599 (a
// draw is 0 to 599).
//
// DialyRewardConfig.json: seven positive DiamondArray days, days 4 and 7 being the 150 and 250
// of the gift boxes the dialog pays (the calendar shows DiamondArray on every day); GiftDay
// exactly [2, 4, 7].
//
// OnlineConfig.json: at least one step; OnlineTime positive and strictly rising; one or two
// goods per step (the row's slots), 1001, 1002 or 2001 with a positive GoodsNum.
class RewardConfigRules {
public:
    static void CheckWheel(ValidationContext& context, const ContentFile& file);
    static void CheckDailyReward(ValidationContext& context, const ContentFile& file);
    static void CheckOnline(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kWheelPrizes = 6;
    static constexpr int kLastDraw = 599;
    static constexpr size_t kDays = 7;
    static constexpr size_t kOnlineSlots = 2;
};

}  // namespace manna
