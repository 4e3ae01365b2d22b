#pragma once

#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "game/core/GoodsInfo.h"
#include "game/tasks/OnlineConfig.h"
#include "game/tasks/OnlineStore.h"

namespace manna {

class Clock;
class KeyValueStore;

// Online time per calendar day: while the play screen is up a second of game time counts
// one; the count pauses at a reached step until that step is collected, then goes on toward
// the next; after the last step nothing more is counted. A new day clears the count and the
// collected marks. Process-wide (made by TasksFeature); the counting belongs to the play
// screen that started it and ends with it.
class OnlineManager {
public:
    static OnlineManager* instance;

    OnlineManager(KeyValueStore& store, const Clock& clock, OnlineConfig config);
    ~OnlineManager();
    OnlineManager(const OnlineManager&) = delete;
    OnlineManager& operator=(const OnlineManager&) = delete;

    bool Enabled() const { return !onlineConfig.OnlineRewards.empty(); }

    // The play screen starts: takes up today's count (or starts the day) and counts on
    // screen's time, unless that screen started it already or a step waits to be collected.
    void StartAddOnlineTime(OwnerRef screen);
    // Today's stored count and current step, without counting (for the home screen).
    void ReadToday();
    // One counting step: a second later, one more second.
    void AddOnlineTime();
    // The step at index; null past the end.
    const OnlineInfo* GetOnlineRewardInfo(int index) const;
    bool GetOnlineRewardCollectState(int index) const;
    // Marks the current step collected and counts on toward the next; returns its goods.
    std::vector<GoodsInfo> SetOnlineRewardCollected(int index);
    // Pays one goods entry; true when it was diamonds.
    static bool AddDrop(const GoodsInfo& info);

    OnlineConfig onlineConfig;
    bool CurrentCanReward = false;
    int OnlineTime = 0;
    int currentLevel = 0;
    bool isAddTime = false;

private:
    // Steps 2..4 of a start: today's count and step, or a fresh day; true when counting
    // may go on.
    bool TakeUpDay();

    OnlineStore keys_;
    const Clock& clock_;
    OwnerRef screen_;
};

}  // namespace manna
