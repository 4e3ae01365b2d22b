#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// One reward of a stage or a gift: goods id, amount, and for a random amount its upper bound
// (exclusive).
struct TaskRewardItem {
    int ID = 0;
    int Count = 0;
    int MaxCount = 0;
    bool Fixed = true;

    // "Count" when fixed, else "Count-MaxCount".
    std::string GetCountString() const;
};

// One stage of a task kind: its target and its rewards.
struct TaskReward {
    int Cost = 0;
    std::vector<TaskRewardItem> taskRewardItemList;
};

// One task kind with its stages in order.
struct TaskInfo {
    int ID = 0;
    std::string Desc;
    std::vector<TaskReward> taskRewardList;
};

// One gift level: the stars that reach it from the level below and what it holds.
struct TaskGiftInfo {
    int Level = 0;
    int Star = 0;
    std::vector<TaskRewardItem> taskRewardItemList;
};

// The packaged task tables (assets/config/TaskConfig.json and TaskGiftConfig.json). The
// content tool checks them at build time; at run time a problem is logged and Usable() is
// false, so the daily tasks stay off for the run.
struct TaskConfig {
    std::vector<TaskInfo> taskInfoList;
    std::vector<TaskGiftInfo> taskGiftList;

    // The task kinds the game needs (the day's chain and the extra kinds) and the gift levels.
    static constexpr int kFirstNormal = 101;
    static constexpr int kLastNormal = 105;
    static constexpr int kFirstExtra = 201;
    static constexpr int kLastExtra = 204;
    static constexpr int kGiftLevels = 5;

    const TaskInfo* Find(int id) const;
    const TaskGiftInfo* Gift(int level) const;
    // Every needed kind with at least one stage, and every gift level; the first problem
    // found otherwise.
    std::string Problem() const;
    bool Usable() const { return Problem().empty(); }

    // Reads both files; every problem is logged ("[Content:Load] <file>: <field>: ...") and
    // appended to errors when given. Never throws.
    static TaskConfig Load(const std::filesystem::path& configDir,
                           std::vector<std::string>* errors = nullptr);
    static TaskConfig Parse(std::string_view tasks, std::string_view gifts,
                            std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
