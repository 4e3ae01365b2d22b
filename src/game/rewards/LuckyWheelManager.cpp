/*
 * Decides what a lucky wheel spin may pay and how many spins are marked for the day. Construction
 * runs the daily reset, so the mark count belongs to today before anyone reads the wheel state.
 * The state is derived from that stored count plus the player's first-spin flag, and marking a
 * spin moves the count on. A layout draws a landing segment and a weighted prize separately, then
 * fills the other segments from the remaining prizes.
 */
#include "game/rewards/LuckyWheelManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "game/core/DataManager.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

LuckyWheelManager* LuckyWheelManager::instance = nullptr;

LuckyWheelManager::LuckyWheelManager(KeyValueStore& store, const Clock& clock,
                                     LuckyWheelConfig config)
    : LuckyWheelRewards(std::move(config.LuckyWheelRewards)),
      RewardsChance(std::move(config.RewardsChance)),
      keys_(store),
      clock_(clock) {
    instance = this;
    ResetDaily();
}

LuckyWheelManager::~LuckyWheelManager() {
    // A newer manager may already have taken over the pointer; only the current one may clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

void LuckyWheelManager::ResetDaily() {
    const DateTime today = clock_.Now().Date();
    // An absent day reads as yesterday, which parses but is not today, so a first run starts the
    // day without logging an error.
    const std::string stored = keys_.Day(DateText::Format(today.AddDays(-1)));
    std::optional<DateTime> day = DateText::Parse(stored);
    // Any other date resets, a later one too, as after the clock was set back.
    if (day && day->Date() == today) {
        return;
    }
    if (!day) {
        // Reset as on a new day, so a damaged date cannot hold the wheel's state for good.
        Log::Error("LuckyWheelManager:ResetDaily", std::string("cannot parse '") +
                                                       LuckyWheelStore::kDayKey + "' = '" + stored +
                                                       "'; resetting");
    }
    keys_.StartDay(DateText::Format(today));
}

WheelState LuckyWheelManager::GetWheelState() const {
    int marked = keys_.MarkedSpins();
    if (marked == 0) {
        // The first free spin is once per player, not once per day.
        bool freeUsed = DataManager::instance->FirstLuckyTrun() == 1;
        return freeUsed ? WheelState::Video : WheelState::Free;
    }
    return marked == 1 || marked == 2 ? WheelState::Video : WheelState::Over;
}

void LuckyWheelManager::SetWheelState(WheelState state) {
    switch (state) {
        case WheelState::Free:
            keys_.SetMarkedSpins(1);
            break;
        case WheelState::Video:
            // With the free spin the count runs 1, 2, 3: one free and two videos. Once that is
            // used up, a day starts at 0 with Video and three videos lead to Over.
            keys_.SetMarkedSpins(keys_.MarkedSpins() + 1);
            break;
        case WheelState::Over:
            break;
    }
}

int LuckyWheelManager::PrizeIndexFor(int b) const {
    // The shorter list sets the bound, so an index found here fits both.
    int count = static_cast<int>(std::min(RewardsChance.size(), LuckyWheelRewards.size()));
    for (int i = 0; i < count; ++i) {
        // Weights are running upper bounds, not shares: with 10, 30, 100 a draw of 10 gives index
        // 0 and 11 gives index 1. They must ascend, as an entry no higher than an earlier one is
        // never reached.
        if (RewardsChance[static_cast<size_t>(i)] >= b) {
            return i;
        }
    }
    Log::Error("LuckyWheelManager:GetWheelGoodsInfos",
               "no weight reaches the draw " + std::to_string(b) + "; the last prize is taken");
    return std::max(count - 1, 0);
}

int LuckyWheelManager::DrawAmount(const WheelGoods& goods, Random& random) {
    if (goods.GoodsMaxCount == 0) {
        return goods.GoodsCount;
    }
    int amount = random.Range(goods.GoodsCount, goods.GoodsMaxCount);
    // The factor comes after the draw: 1 to 4 gives 10, 20 or 30.
    return goods.Is10Values ? amount * 10 : amount;
}

std::vector<GoodsInfo> LuckyWheelManager::GetWheelGoodsInfos(WheelState state,
                                                             int& chooseIndex) const {
    (void)state;
    chooseIndex = 0;
    if (LuckyWheelRewards.size() < static_cast<size_t>(kSegmentCount)) {
        Log::Error("LuckyWheelManager:GetWheelGoodsInfos",
                   "the prize table has " + std::to_string(LuckyWheelRewards.size()) +
                       " prizes, 6 are needed; no layout");
        return {};
    }
    Random& random = *Random::instance;
    chooseIndex = random.Range(0, kSegmentCount);
    const int prize = PrizeIndexFor(random.Range(0, LuckyWheelConfig::kDrawRange));

    // The other prizes: for prize 2 the pool is 0, 1, 3, 4, 5.
    std::vector<int> pool;
    for (int i = 0; i < kSegmentCount; ++i) {
        if (i != prize) {
            pool.push_back(i);
        }
    }
    std::vector<GoodsInfo> segments;
    segments.reserve(kSegmentCount);
    for (int segment = 0; segment < kSegmentCount; ++segment) {
        int index = prize;
        if (segment != chooseIndex) {
            auto pick = pool.begin() + random.Range(0, static_cast<int>(pool.size()));
            index = *pick;
            // Removing the pick keeps a prize from appearing on two segments.
            pool.erase(pick);
        }
        const WheelGoods& goods = LuckyWheelRewards[static_cast<size_t>(index)];
        segments.push_back({goods.GoodsId, DrawAmount(goods, random)});
    }
    return segments;
}

}  // namespace manna
