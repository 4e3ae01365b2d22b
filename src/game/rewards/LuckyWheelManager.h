#pragma once

#include <vector>

#include "game/core/GoodsInfo.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/rewards/LuckyWheelStore.h"
#include "game/rewards/WheelGoods.h"
#include "game/rewards/WheelState.h"

namespace manna {

class Clock;
class KeyValueStore;
class Random;

// The lucky wheel's prize table and its day bookkeeping: the spins marked today (which the
// home screen's wheel button shows as a free or a video marker) are set back at the first
// start of a new day. Process-wide: made by RewardsFeature after DataManager.
class LuckyWheelManager {
public:
    static LuckyWheelManager* instance;

    static constexpr int kSegmentCount = LuckyWheelConfig::kPrizeCount;

    // Runs the daily reset.
    LuckyWheelManager(KeyValueStore& store, const Clock& clock, LuckyWheelConfig config);
    ~LuckyWheelManager();
    LuckyWheelManager(const LuckyWheelManager&) = delete;
    LuckyWheelManager& operator=(const LuckyWheelManager&) = delete;

    // Stored 0 reads Free (Video once the first free spin was used), 1 or 2 Video, else Over.
    WheelState GetWheelState() const;
    // Marks a spin: Free stores 1, Video adds 1, Over changes nothing. Flushed.
    void SetWheelState(WheelState state);

    // The six segment entries of a new layout: every prize of the table once, amounts drawn,
    // and chooseIndex the landing segment, which carries the prize drawn by weight. Draws from
    // Random::instance. `state` does not change the result. Empty, with chooseIndex 0 (and
    // logged), when the table has fewer than six prizes.
    std::vector<GoodsInfo> GetWheelGoodsInfos(WheelState state, int& chooseIndex) const;
    // The prize of a weight draw b: the first index whose weight is >= b; the last prize
    // (logged) when no weight reaches b.
    int PrizeIndexFor(int b) const;
    // One amount of a prize.
    static int DrawAmount(const WheelGoods& goods, Random& random);

    std::vector<WheelGoods> LuckyWheelRewards;
    std::vector<int> RewardsChance;

private:
    void ResetDaily();

    LuckyWheelStore keys_;
    const Clock& clock_;
};

}  // namespace manna
