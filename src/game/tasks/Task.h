#pragma once

#include <string>
#include <vector>

#include "game/tasks/TaskConfig.h"

namespace manna {

enum class TaskStatus : int { Begin = 0, Done = 1, Got = 2 };

// One stage of the active task (or the extra task), built from the configuration and the
// stored stage states.
struct Task {
    int ID = 0;
    std::string Desc;
    TaskStatus Status = TaskStatus::Begin;
    int Cost = 0;
    std::vector<TaskRewardItem> RewardList;
    int TextId = 0;
    int SpecStatus = 0;  // the task icon's mark of a streak stage it already pointed at

    // Identifies the stage within the current chain.
    int OwnID() const { return Cost + ID * 1000; }
    bool IsExtra() const { return ID >= 200 && ID < 300; }
    bool IsDone() const { return Status == TaskStatus::Done; }
    bool IsGot() const { return Status == TaskStatus::Got; }

    // The text id of the kind: 58..62 for 101..105, 63..66 for 201..204.
    int GetTextId();
    // That text with " X" replaced by a space and the target.
    std::string GetDesc();
    // "ID_Cost_Status;"
    std::string ToCache() const;
    // The status digit stored for this stage in the stage-state text; Begin when the text is
    // empty or has no entry for it. False when the entry is there but its digit is not 0..2.
    bool LoadCache(const std::string& cacheVal);
    // The amount of goods id in the rewards; 0 when none.
    int RewardCount(int goodsId) const;
};

}  // namespace manna
