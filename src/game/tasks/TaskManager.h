#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/EventListener.h"
#include "game/core/GoodsInfo.h"
#include "game/core/Subscription.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskConfig.h"
#include "game/tasks/TaskStore.h"

namespace manna {

class Clock;
class KeyValueStore;
class Random;
class SdkManager;

// The daily tasks: one normal task kind active at a time (the chain 101 -> 105, each split
// into stages with rising targets), an extra task opened at gift level 3, and a five-level
// gift filled by the stars of claimed stages. Counts TaskDone events of the main bus; every
// state is in the "Task_" keys. A new day starts a new cycle, except that a gift reached and
// not opened carries over and is opened first. Process-wide: made by TasksFeature.
//
// A configuration without every needed entry leaves the manager off for the run (logged):
// it counts nothing and the task screens do not show.
class TaskManager {
public:
    static TaskManager* Instance;

    static constexpr int ExtraGiftLevel = 3;
    static constexpr int MaxGiftLevel = 5;
    static constexpr int kStarGoods = 4001;
    // ownId - kExtraOwnBase in 0..99999 names the extra task.
    static constexpr int kExtraOwnBase = 200000;

    // What opening the gift paid.
    struct GiftOpening {
        int level = 0;
        bool isNewDay = false;            // a gift carried over from an earlier day
        std::vector<GoodsInfo> GoodsMap;  // granted amounts, in the gift's list order
    };
    // What a stage claim did.
    struct Claim {
        Task task;
        int diamonds = 0;
        int stars = 0;
        bool levelUp = false;  // the stars reached a gift level
    };

    TaskManager(KeyValueStore& store, const Clock& clock, Random& random, SdkManager* mirror,
                TaskConfig config);
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    bool Enabled() const { return enabled_; }

    void CheckGiftCycle();
    void ResetAll();
    void LoadData();
    void RefreshTask(bool isInit);
    void HandleTaskDone(int key, EventPayload* param);
    // Grants the stage's rewards (stars included) for ownId; none when there is no such
    // stage. HandleTaskReward then marks it, once the screen has shown the stars.
    std::optional<Claim> ClaimStage(int ownId);
    void HandleTaskReward(const Task& curTask);
    bool AddStar(int num);
    bool CanGotGift() const;
    bool ExtraIsVisble() const;
    Task* GetTask(int ownId);
    const TaskInfo* GetTaskInfo(int taskID) const;
    const TaskGiftInfo* GetGiftInfo(int giftLevel) const;
    void CreateCurrentExtra(int curExtraID);
    std::vector<Task>& GetCurrentTaskList() { return currentTaskList; }
    Task* GetCurrentExtra() { return currentExtraTask ? &*currentExtraTask : nullptr; }
    // Opens the waiting gift: grants its items and, for a carried-over one, starts the new
    // cycle.
    GiftOpening OpenGift();
    // After the automatic lucky wheel: the home screen's task dialog opens unless today's
    // full gift was opened already.
    void CheckIfOpenAfterLogin();
    // What CheckIfOpenAfterLogin opens; set by the feature.
    std::function<void()> openHomeDialog;

    // A random amount of an item: Count when fixed, else Count .. MaxCount - 1.
    int DrawAmount(const TaskRewardItem& item) const;
    // Seconds from now to the next midnight, plus 1.
    int GetTodayTime() const;

    TaskStore& Keys() { return keys_; }
    const TaskStore& Keys() const { return keys_; }

    TaskConfig taskConfig;
    bool InGame = false;
    bool IsGot = false;
    bool IsGetting = false;
    std::vector<Task> currentTaskList;
    std::optional<Task> currentExtraTask;

private:
    void BuildStages(const TaskInfo& info, const std::string& states);
    void WriteStages();
    // The stored stage states and counted questions are readable for task a.
    bool StoredTextIsSound(int a) const;
    void RebuildDamaged(int a);
    std::string Today() const;

    TaskStore keys_;
    const Clock& clock_;
    Random& random_;
    bool enabled_ = false;
    Subscription m_doneSub;
};

}  // namespace manna
