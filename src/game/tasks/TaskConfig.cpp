/*
 * Reads the task and gift tables and looks up their entries by id or level. Load and Parse differ
 * only in where the text comes from; both give FromReaders one reader per table. The config is
 * returned even when Problem() finds something, so callers have to ask Usable() before relying on
 * it.
 */
#include "game/tasks/TaskConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

constexpr const char* kTaskFile = "TaskConfig.json";
constexpr const char* kGiftFile = "TaskGiftConfig.json";

void ReadItem(ContentReader::Record& r, TaskRewardItem& item) {
    r.Int("ID", item.ID, 0);
    r.Int("Count", item.Count, 0);
    // Optional because an exact amount needs no upper bound; a TaskRewardItem starts out as Fixed.
    r.OptionalInt("MaxCount", item.MaxCount, 0);
    r.OptionalBool("Fixed", item.Fixed);
}

void ReadStage(ContentReader::Record& r, TaskReward& stage) {
    r.Int("Cost", stage.Cost, 1);
    r.List("taskRewardItemList", stage.taskRewardItemList, ReadItem);
}

void ReadTask(ContentReader::Record& r, TaskInfo& info) {
    r.Int("ID", info.ID, 0);
    r.OptionalString("Desc", info.Desc);
    r.List("taskRewardList", info.taskRewardList, ReadStage);
}

void ReadGift(ContentReader::Record& r, TaskGiftInfo& gift) {
    r.Int("Level", gift.Level, 1);
    r.Int("Star", gift.Star, 1);
    r.List("taskRewardItemList", gift.taskRewardItemList, ReadItem);
}

TaskConfig FromReaders(ContentReader& tasks, ContentReader& gifts,
                       std::vector<std::string>* errors) {
    TaskConfig config;
    config.taskInfoList = tasks.ReadList<TaskInfo>("taskInfoList", ReadTask);
    config.taskGiftList = gifts.ReadList<TaskGiftInfo>("taskGiftList", ReadGift);
    // Runs after both lists are read, since it covers both, and before the errors are appended, so
    // that its message reaches the caller.
    if (std::string problem = config.Problem(); !problem.empty()) {
        tasks.Fail(ContentReader::kFileField, problem + "; the daily tasks are off");
    }
    tasks.AppendErrorsTo(errors);
    gifts.AppendErrorsTo(errors);
    return config;
}

}  // namespace

std::string TaskRewardItem::GetCountString() const {
    // A fixed 5 reads 5; a Count of 1 with a MaxCount of 4 reads 1-4.
    if (Fixed) {
        return std::to_string(Count);
    }
    return std::to_string(Count) + "-" + std::to_string(MaxCount);
}

const TaskInfo* TaskConfig::Find(int id) const {
    // The first match wins if an id occurs twice. The pointer leads into taskInfoList and is good
    // only while that list stays unchanged.
    for (const TaskInfo& info : taskInfoList) {
        if (info.ID == id) {
            return &info;
        }
    }
    return nullptr;
}

const TaskGiftInfo* TaskConfig::Gift(int level) const {
    for (const TaskGiftInfo& gift : taskGiftList) {
        if (gift.Level == level) {
            return &gift;
        }
    }
    // Callers meet this past the top level, when they ask for the current level plus one.
    return nullptr;
}

std::string TaskConfig::Problem() const {
    auto needKind = [this](int id) -> std::string {
        const TaskInfo* info = Find(id);
        // A kind without stages counts as missing, because it would have no target to offer.
        if (!info || info->taskRewardList.empty()) {
            return "task " + std::to_string(id) + " is missing or has no stage";
        }
        return {};
    };
    for (int id = kFirstNormal; id <= kLastNormal; ++id) {
        if (std::string p = needKind(id); !p.empty()) {
            return p;
        }
    }
    for (int id = kFirstExtra; id <= kLastExtra; ++id) {
        if (std::string p = needKind(id); !p.empty()) {
            return p;
        }
    }
    // Levels start at 1: a player at level 0 is shown the gift of level 1.
    for (int level = 1; level <= kGiftLevels; ++level) {
        if (!Gift(level)) {
            return "gift level " + std::to_string(level) + " is missing";
        }
    }
    return {};
}

TaskConfig TaskConfig::Load(const std::filesystem::path& configDir,
                            std::vector<std::string>* errors) {
    ContentReader tasks(kTaskFile);
    // Neither load result is tested here, so a bad task file does not keep the gift file from
    // being read and reported.
    tasks.LoadFile(configDir / kTaskFile);
    ContentReader gifts(kGiftFile);
    gifts.LoadFile(configDir / kGiftFile);
    return FromReaders(tasks, gifts, errors);
}

TaskConfig TaskConfig::Parse(std::string_view taskText, std::string_view giftText,
                             std::vector<std::string>* errors) {
    // Uses the same names as Load, so messages look alike for text and files.
    ContentReader tasks(kTaskFile);
    tasks.Parse(taskText);
    ContentReader gifts(kGiftFile);
    gifts.Parse(giftText);
    return FromReaders(tasks, gifts, errors);
}

}  // namespace manna
