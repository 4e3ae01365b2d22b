/*
 * Checks the two daily-task files in the same way: a ContentReader turns the JSON into small
 * structs, its errors are reported, and then the rules on values run over the records it kept. The
 * structs carry their path in the file so that a later message can name the exact field. Because
 * the reader may drop a bad record, rules about counts and missing entries go by the raw JSON or
 * by a completeness mark, not by the size of the parsed list alone.
 */
#include "tools/content/TaskConfigRules.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/core/ContentReader.h"
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

struct TaskRewardItem {
    std::string path;
    int ID = 0;
    int Count = 0;
    int MaxCount = 0;
    bool Fixed = false;
};

// An item list and whether the reader kept every entry of it, so a rule about what the list
// holds does not repeat a problem of an entry.
struct Items {
    std::vector<TaskRewardItem> list;
    bool complete = false;
};

struct TaskReward {
    std::string path;
    int Cost = 0;
    Items items;
};

struct TaskInfo {
    std::string path;
    int ID = 0;
    std::string Desc;
    std::vector<TaskReward> stages;
    bool listed = false;  // taskRewardList is a list
    // Counts the entries of the raw list, including those the reader dropped, so it can be larger
    // than stages.size().
    size_t stageCount = 0;
};

struct TaskGiftInfo {
    std::string path;
    int Level = 0;
    int Star = 0;
    Items items;
};

void ReadItem(ContentReader::Record& r, TaskRewardItem& item) {
    item.path = r.Path();
    r.Int("ID", item.ID);
    r.Int("Count", item.Count, 1);
    // A fixed item may leave this at 0. That it must exceed Count is a rule for random gifts,
    // checked in CheckGifts.
    r.Int("MaxCount", item.MaxCount, 0);
    r.Bool("Fixed", item.Fixed);
}

void ReadItems(ContentReader::Record& r, Items& items) {
    // List has to run first, since it fills the vector whose size is compared. With three raw
    // entries of which one is bad, the vector holds 2 and Size gives 3, so the list is marked
    // incomplete.
    items.complete = r.List("taskRewardItemList", items.list, ReadItem) &&
                     items.list.size() == ConfigFields::Size(r, "taskRewardItemList");
}

void ReadStage(ContentReader::Record& r, TaskReward& stage) {
    stage.path = r.Path();
    r.Int("Cost", stage.Cost, 1);
    ReadItems(r, stage.items);
}

void ReadTask(ContentReader::Record& r, TaskInfo& task) {
    task.path = r.Path();
    r.Int("ID", task.ID);
    r.String("Desc", task.Desc);
    task.listed = r.List("taskRewardList", task.stages, ReadStage);
    task.stageCount = ConfigFields::Size(r, "taskRewardList");
}

void ReadGift(ContentReader::Record& r, TaskGiftInfo& gift) {
    gift.path = r.Path();
    r.Int("Level", gift.Level);
    r.Int("Star", gift.Star, 1);
    ReadItems(r, gift.items);
}

bool IsChainTask(int id) {
    return id >= 101 && id <= 105;
}

bool IsExtraTask(int id) {
    return id >= 201 && id <= 204;
}

bool HasGoods(const Items& items, int id) {
    return std::any_of(items.list.begin(), items.list.end(),
                       [id](const TaskRewardItem& item) { return item.ID == id; });
}

// "104, 202" of the ids in `wanted` that `present` lacks; empty when none.
std::string Missing(const std::vector<int>& wanted, const std::vector<int>& present) {
    // The result keeps the order of `wanted`, and repeats in `present` make no difference.
    std::string text;
    for (int id : wanted) {
        if (std::find(present.begin(), present.end(), id) == present.end()) {
            text += (text.empty() ? "" : ", ") + std::to_string(id);
        }
    }
    return text;
}

}  // namespace

void TaskConfigRules::CheckTasks(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<TaskInfo> tasks;
    const bool listed = root.List("taskInfoList", tasks, ReadTask);
    context.ReportReaderLines(file, reader.Errors());

    static const std::initializer_list<int> kRewards = {1001, 1002, 2001, 4001};
    std::map<int, std::string> first;
    for (const TaskInfo& task : tasks) {
        const bool chain = IsChainTask(task.ID);
        if (!chain && !IsExtraTask(task.ID)) {
            context.ReportPath(
                file, task.path + ".ID",
                std::to_string(task.ID) + " is not a task kind (101 to 105, 201 to 204)");
            // Without a known kind it is unclear whether the chain or the extra-task rules apply,
            // so the stages are left unchecked.
            continue;
        }
        ConfigFields::Unique(context, file, first, task.ID, task.path, "ID");
        const std::string stages = task.path + ".taskRewardList";
        // The raw count is compared, not stages.size(): a chain task with three stages, one of
        // them malformed, gets the reader's error but is not also said to have two. When the value
        // is no list at all, the reader's error is enough.
        if (task.listed && chain && task.stageCount != kChainStages) {
            context.ReportPath(file, stages,
                               "has " + ConfigFields::Count(task.stageCount, "stage") +
                                   ", a task of the day's chain needs " +
                                   std::to_string(kChainStages) + " (the task dialog's rows)");
        } else if (task.listed && !chain && task.stageCount == 0) {
            context.ReportPath(file, stages, "has no stage (an extra task is its first stage)");
        }
        for (size_t i = 0; i < task.stages.size(); ++i) {
            const TaskReward& stage = task.stages[i];
            // Costs must rise strictly: 10, 20, 20 is reported at the third stage. The comparison
            // is with the nearest earlier stage that was kept, which still holds if one between
            // them was dropped. Extra tasks are exempt because they use just their first stage.
            if (chain && i > 0 && stage.Cost <= task.stages[i - 1].Cost) {
                context.ReportPath(file, stage.path + ".Cost",
                                   "must be above the stage before (" +
                                       std::to_string(task.stages[i - 1].Cost) + "), not " +
                                       std::to_string(stage.Cost));
            }
            for (const TaskRewardItem& item : stage.items.list) {
                if (!ConfigFields::OneOf(item.ID, kRewards)) {
                    context.ReportPath(file, item.path + ".ID",
                                       std::to_string(item.ID) + " is not a task reward (" +
                                           ConfigFields::GoodsNames(kRewards) + ")");
                }
                if (!item.Fixed) {
                    context.ReportPath(file, item.path + ".Fixed",
                                       "must be true: a stage pays exactly its Count");
                }
            }
            // The dropped entry might be the very diamond or star item looked for below, so its
            // absence from the parsed list proves nothing.
            if (!stage.items.complete) {
                continue;
            }
            const std::string items = stage.path + ".taskRewardItemList";
            if (!HasGoods(stage.items, 2001)) {
                context.ReportPath(file, items,
                                   "has no diamond item (2001), which the task row shows");
            }
            if (!HasGoods(stage.items, 4001)) {
                context.ReportPath(file, items,
                                   "has no star item (4001): a stage is claimed through its stars");
            }
        }
    }
    // The IDs come from the raw JSON, so a task 104 dropped for a bad Desc is not also called
    // missing. If the list itself could not be read, this check would name all nine tasks for one
    // fault, so it is skipped.
    if (listed) {
        const std::string missing = Missing({101, 102, 103, 104, 105, 201, 202, 203, 204},
                                            ConfigFields::RawInts(file, "taskInfoList", "ID"));
        if (!missing.empty()) {
            context.ReportPath(
                file, "taskInfoList",
                "has no task " + missing + " (the game needs 101 to 105 and 201 to 204)");
        }
    }
}

// Follows the order of CheckTasks: read, report the reader's errors, check the kept records, then
// look for missing levels in the raw list.
void TaskConfigRules::CheckGifts(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<TaskGiftInfo> gifts;
    const bool listed = root.List("taskGiftList", gifts, ReadGift);
    context.ReportReaderLines(file, reader.Errors());

    static const std::initializer_list<int> kGoods = {1001, 1002, 2001};
    std::map<int, std::string> first;
    for (const TaskGiftInfo& gift : gifts) {
        if (gift.Level < 1 || gift.Level > kGiftLevels) {
            context.ReportPath(file, gift.path + ".Level",
                               "is a gift level, 1 to " + std::to_string(kGiftLevels) + ", not " +
                                   std::to_string(gift.Level));
        } else {
            // Just the levels in range are tracked for repeats. Two gifts of level 7 are each
            // reported as out of range, not as duplicates of one another.
            ConfigFields::Unique(context, file, first, gift.Level, gift.path, "Level");
        }
        for (const TaskRewardItem& item : gift.items.list) {
            if (!ConfigFields::OneOf(item.ID, kGoods)) {
                context.ReportPath(file, item.path + ".ID",
                                   std::to_string(item.ID) + " is not a gift (" +
                                       ConfigFields::GoodsNames(kGoods) + ")");
            }
            // A random amount is drawn from Count up to but not including MaxCount.
            if (!item.Fixed && item.MaxCount <= item.Count) {
                // Count 5 with MaxCount 5 is refused, as the range would hold no amount. MaxCount
                // 6 is the lowest that passes, and it can give just 5.
                context.ReportPath(file, item.path + ".MaxCount",
                                   "must be above Count (" + std::to_string(item.Count) +
                                       ") for a random amount (Fixed false), not " +
                                       std::to_string(item.MaxCount));
            }
        }
    }
    if (listed) {
        std::vector<int> levels;
        // Building the wanted levels from kGiftLevels keeps this check in step with the range test
        // above and with the message.
        for (int level = 1; level <= kGiftLevels; ++level) {
            levels.push_back(level);
        }
        const std::string missing =
            Missing(levels, ConfigFields::RawInts(file, "taskGiftList", "Level"));
        if (!missing.empty()) {
            context.ReportPath(file, "taskGiftList",
                               "has no gift level " + missing + " (needs levels 1 to " +
                                   std::to_string(kGiftLevels) + ")");
        }
    }
}

}  // namespace manna
