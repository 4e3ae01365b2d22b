/*
 * Keeps the day's online seconds and the step they lead to. TakeUpDay restores both from the store
 * or starts a fresh day, AddOnlineTime then re-arms itself second by second until the step is
 * reached, and SetOnlineRewardCollected moves on and starts the chain again. The reward rows read
 * OnlineTime and currentLevel directly, so the two must stay in step with the stored keys.
 */
#include "game/tasks/OnlineManager.h"

#include <optional>
#include <utility>

#include "engine/Scheduler.h"
#include "game/core/PropType.h"
#include "game/tasks/TaskGoods.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Log.h"

namespace manna {

OnlineManager* OnlineManager::instance = nullptr;

OnlineManager::OnlineManager(KeyValueStore& store, const Clock& clock, OnlineConfig config)
    : onlineConfig(std::move(config)), keys_(store), clock_(clock) {
    instance = this;
}

OnlineManager::~OnlineManager() {
    // Another manager may have taken the pointer since, and must not lose it.
    if (instance == this) {
        instance = nullptr;
    }
}

bool OnlineManager::TakeUpDay() {
    CurrentCanReward = false;
    const DateTime today = clock_.Now().Date();
    // Yesterday is the default, so a store without a day takes the new-day path below without
    // logging an error.
    const std::string stored = keys_.Day(DateText::Format(today.AddDays(-1)));
    std::optional<DateTime> day = DateText::Parse(stored);
    if (!day) {
        Log::Error("OnlineManager:Start", "cannot read the day '" + stored + "'; a new day");
    }
    // Equality, not order, decides: a stored day later than today also starts a fresh count.
    if (day && day->Date() == today) {
        OnlineTime = keys_.Count();
        const int steps = static_cast<int>(onlineConfig.OnlineRewards.size());
        for (int i = 0; i < steps; ++i) {
            // The count halts exactly at a reached step, hence >=. With steps 300 and 600 and a
            // count of 300, step 0 is found again while uncollected and waits; once it is
            // collected, step 1 is chosen and counting goes on.
            if (onlineConfig.OnlineRewards[i].OnlineTime >= OnlineTime && !keys_.Collected(i)) {
                currentLevel = i;
                break;
            }
            // Every step collected: past the end, nothing more to count.
            currentLevel = i + 1;
        }
        const OnlineInfo* step = GetOnlineRewardInfo(currentLevel);
        if (!step) {
            return false;
        }
        if (OnlineTime >= step->OnlineTime) {
            CurrentCanReward = true;
            return false;
        }
        return true;
    }
    keys_.SetDay(DateText::Format(today));
    for (int i = 0; i < static_cast<int>(onlineConfig.OnlineRewards.size()); ++i) {
        keys_.SetCollected(i, false);
    }
    keys_.SetCount(0);
    OnlineTime = 0;
    currentLevel = 0;
    return true;
}

void OnlineManager::StartAddOnlineTime(OwnerRef screen) {
    // A second start on the same live screen would run two chains and count two per second.
    if (!Enabled() || (isAddTime && screen_ == screen && screen_.Alive())) {
        return;
    }
    screen_ = screen;
    isAddTime = false;
    if (TakeUpDay()) {
        AddOnlineTime();
    }
}

void OnlineManager::ReadToday() {
    // While a live screen counts, the fields are current, and TakeUpDay would change them under
    // the running chain.
    if (!Enabled() || (isAddTime && screen_.Alive())) {
        return;
    }
    TakeUpDay();
}

void OnlineManager::AddOnlineTime() {
    // Stays set when the chain stops at a reached step, so a repeated start from that screen
    // changes nothing.
    isAddTime = true;
    Scheduler::instance->Delay(screen_, 1.0f, [this] {
        const OnlineInfo* step = GetOnlineRewardInfo(currentLevel);
        if (!step) {
            return;
        }
        OnlineTime += 1;
        keys_.SetCount(OnlineTime);
        if (OnlineTime < step->OnlineTime) {
            AddOnlineTime();
        } else {
            CurrentCanReward = true;
        }
    });
}

const OnlineInfo* OnlineManager::GetOnlineRewardInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(onlineConfig.OnlineRewards.size())) {
        return nullptr;
    }
    return &onlineConfig.OnlineRewards[static_cast<size_t>(index)];
}

bool OnlineManager::GetOnlineRewardCollectState(int index) const {
    return keys_.Collected(index);
}

std::vector<GoodsInfo> OnlineManager::SetOnlineRewardCollected(int index) {
    const OnlineInfo* step = GetOnlineRewardInfo(index);
    if (!step) {
        return {};
    }
    keys_.SetCollected(index, true);
    // Expects a reached step, which the row's isClick ensures. Moving currentLevel on keeps a
    // repeated call for the same index from starting another chain.
    if (index == currentLevel) {
        CurrentCanReward = false;
        currentLevel += 1;
        // Without a live play screen nothing counts on; the next StartAddOnlineTime finds the new
        // step from the stored marks.
        if (GetOnlineRewardInfo(currentLevel) && screen_.Alive()) {
            if (OnlineTime >= GetOnlineRewardInfo(currentLevel)->OnlineTime) {
                CurrentCanReward = true;
            } else {
                AddOnlineTime();
            }
        }
    }
    return step->RewardGoods;
}

bool OnlineManager::AddDrop(const GoodsInfo& info) {
    TaskGoods::Grant(info.GoodsId, info.GoodsNum);
    return info.GoodsId == static_cast<int>(PropType::Diamond);
}

}  // namespace manna
