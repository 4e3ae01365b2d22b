/*
 * Counts finished actions toward the stages of one active task, pays claimed stages and turns
 * their stars into gift levels. Progress enters through HandleTaskDone, which moves stages from
 * Begin to Done. A claim then takes two calls: ClaimStage pays, and HandleTaskReward marks the
 * stage Got and, after the last one, moves on to the next task or announces the gift. The stage
 * objects live in memory and are rebuilt by LoadData from the stored keys, so a status change must
 * be followed by WriteStages to survive a restart. CheckGiftCycle decides whether the stored day
 * goes on, starts anew or waits for an unopened gift.
 */
#include "game/tasks/TaskManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/PropType.h"
#include "game/tasks/TaskGoods.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

TaskManager* TaskManager::Instance = nullptr;

namespace {

constexpr int kNormalFirst = static_cast<int>(TaskKind::NormalStart);
constexpr int kNormalEnd = static_cast<int>(TaskKind::NormalEnd);
constexpr int kExtraFirst = static_cast<int>(TaskKind::ExtraStart);
constexpr int kExtraEnd = static_cast<int>(TaskKind::ExtraEnd);
constexpr int kLastChainTask = static_cast<int>(TaskKind::NormalUseProp);
// Gift status is 0 while no level is reached in the cycle, 1 once a level is reached, and this
// value after OpenGift has paid the current day's gift.
constexpr int kGiftOpened = 2;
// The streak flag the icon gets after a streak-task event.
constexpr int kStreakFlag = 9;

bool IsNormal(int k) {
    return k >= kNormalFirst && k <= kNormalEnd;
}
bool IsExtraKind(int k) {
    return k >= kExtraFirst && k <= kExtraEnd;
}

void SendIconRefresh(int changed, int flag) {
    EnumEventSystem::SendEvent(TaskEvent::TaskIconRefresh, EventPayload{changed, flag});
}
void SendIconRefresh() {
    EnumEventSystem::SendEvent(TaskEvent::TaskIconRefresh, EventPayload{0});
}
void SendTaskRefresh(int what) {
    EnumEventSystem::SendEvent(TaskEvent::TaskRefresh, EventPayload{what});
}

// Keeps empty parts, which StoredTextIsSound relies on: "a;" gives "a" and an empty tail, and an
// empty text gives one empty part. A separator at the very end leaves from equal to the size, so
// the loop runs once more for that tail.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= text.size()) {
        size_t at = text.find(sep, from);
        if (at == std::string::npos) {
            at = text.size();
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

// Every part a whole non-negative number.
bool AllNumbers(const std::vector<std::string>& parts) {
    // At most nine digits keeps each value within a 32-bit int, and the digit test turns away
    // signs and spaces.
    return std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
        return !p.empty() && p.size() < 10 &&
               std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

// Compares whole entries, because a plain text search would find 1_2_3 inside 11_2_3.
bool HasQuestion(const std::string& counted, const std::string& key) {
    for (const std::string& entry : Split(counted, ';')) {
        if (entry == key) {
            return true;
        }
    }
    return false;
}

// Joins three payload values, so 4, 0 and 12 become "4_0_12". They must be non-negative and under
// ten digits: StoredTextIsSound rejects other entries, and the next load would then rebuild the
// task as damaged.
std::string QuestionKey(const EventPayload& p, size_t from) {
    return std::to_string(PayloadValue<int>(&p, from)) + "_" +
           std::to_string(PayloadValue<int>(&p, from + 1)) + "_" +
           std::to_string(PayloadValue<int>(&p, from + 2));
}

}  // namespace

// The clock and the random source are kept by reference and must outlive the manager.
TaskManager::TaskManager(KeyValueStore& store, const Clock& clock, Random& random,
                         SdkManager* mirror, TaskConfig config)
    : taskConfig(std::move(config)), keys_(store, mirror), clock_(clock), random_(random) {
    // Set before the configuration is checked, so a non-null Instance may still be switched off;
    // callers have to ask Enabled().
    Instance = this;
    enabled_ = taskConfig.Usable();
    if (!enabled_) {
        Log::Error("TaskManager:Create", "the task configuration is unusable (" +
                                             taskConfig.Problem() +
                                             "); the daily tasks are off for this run");
        return;
    }
    m_doneSub = EnumEventSystem::Subscribe(TaskEvent::TaskDone,
                                           EventListener::Bind(this, &TaskManager::HandleTaskDone));
    CheckGiftCycle();
}

TaskManager::~TaskManager() {
    // If another manager has taken over Instance in the meantime, its pointer is left alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::string TaskManager::Today() const {
    return DateText::Format(clock_.Now().Date());
}

// Picks one of three ways: the stored day goes on, a gift from an earlier day is carried over, or
// a new cycle starts. With no stored date, as on a first run, it falls through to the last two.
void TaskManager::CheckGiftCycle() {
    if (!enabled_) {
        return;
    }
    const std::string c = keys_.GiftCycle();
    if (!c.empty()) {
        std::optional<DateTime> day = DateText::Parse(c);
        if (!day) {
            Log::Error("TaskManager:CheckGiftCycle",
                       "cannot read the cycle date '" + c + "'; taken as today");
            LoadData();
            return;
        }
        // A clock set back does not start a new cycle: with day 10 stored, days 9 and 10 both
        // continue it and only day 11 goes further.
        if (clock_.Now().Date() <= day->Date()) {
            LoadData();
            return;
        }
    }
    // The cycle date stays old here, so each later check takes this path again until OpenGift
    // resets the cycle. Until then CanGotGift is true and HandleTaskDone counts nothing.
    if (keys_.CurrentGiftLevel() > 0 && keys_.CurrentGiftStatus() == 1) {
        LoadData();
        keys_.SetWillGotGiftLevel(keys_.CurrentGiftLevel());
        return;
    }
    ResetAll();
    LoadData();
}

// Clears the stored state but leaves the old stages in currentTaskList. LoadData has to follow: it
// reads task id 0 as the order to start the chain and builds the new stages.
void TaskManager::ResetAll() {
    keys_.SetGiftCycle(Today());
    keys_.SetCurrentGiftLevel(0);
    keys_.SetCurrentGiftStatus(0);
    keys_.SetCurrentStar(0);
    keys_.SetWillGotGiftLevel(0);
    IsGot = false;
    keys_.SetCurrentTaskID(0);
    keys_.SetCurrentTaskData(0);
    keys_.SetCurrentTaskDataContent("");
    keys_.SetCurrentTaskStatus("");
    keys_.SetCurrentExtraID(0);
    keys_.SetCurrentExtraData(0);
    keys_.SetCurrentExtraStatus(0);
    currentExtraTask.reset();
}

void TaskManager::LoadData() {
    // The extra task is restored from its stored id and status; its progress is not part of the
    // Task object and is read from the keys when needed.
    if (keys_.CurrentGiftLevel() >= ExtraGiftLevel && keys_.CurrentExtraID() > 0) {
        CreateCurrentExtra(keys_.CurrentExtraID());
    }
    const int a = keys_.CurrentTaskID();
    const std::string s = keys_.CurrentTaskStatus();
    // Stage text that does not contain the task id counts as missing, and the task starts over
    // with progress 0. A fresh store gets here too, since its id reads as 101 while the text is
    // empty.
    if (a == 0 || s.find(std::to_string(a)) == std::string::npos) {
        RefreshTask(true);
    } else if (const TaskInfo* info = GetTaskInfo(a)) {
        if (StoredTextIsSound(a)) {
            BuildStages(*info, s);
        } else {
            RebuildDamaged(a);
        }
    }
    SendIconRefresh();
}

// Checks the shape of both texts before LoadData uses them. Each stage entry needs three numeric
// fields, the first equal to the task id and the last a single digit from 0 to 2.
bool TaskManager::StoredTextIsSound(int a) const {
    const std::vector<std::string> states = Split(keys_.CurrentTaskStatus(), ';');
    // "e;e;...;" splits into the entries and one empty tail.
    if (states.size() < 2 || !states.back().empty()) {
        return false;
    }
    for (size_t i = 0; i + 1 < states.size(); ++i) {
        std::vector<std::string> fields = Split(states[i], '_');
        if (fields.size() != 3 || !AllNumbers(fields) || fields[0] != std::to_string(a) ||
            fields[2].size() != 1 || fields[2][0] > '2') {
            return false;
        }
    }
    const std::string counted = keys_.CurrentTaskDataContent();
    if (counted.empty()) {
        return true;
    }
    // HandleTaskDone puts the separator before each question, so sound text such as ";1_2_3;4_5_6"
    // splits into an empty first part and then the entries.
    std::vector<std::string> entries = Split(counted, ';');
    if (!entries.front().empty()) {
        return false;
    }
    for (size_t i = 1; i < entries.size(); ++i) {
        std::vector<std::string> fields = Split(entries[i], '_');
        if (fields.size() != 3 || !AllNumbers(fields)) {
            return false;
        }
    }
    return true;
}

void TaskManager::RebuildDamaged(int a) {
    Log::Error("TaskManager:LoadData",
               "the stored stages or counted questions of task " + std::to_string(a) +
                   " are damaged; its stages are rebuilt from the progress");
    // Stages the progress reached are taken as claimed: what was paid stays paid, and no
    // reward is paid twice.
    const int n = keys_.CurrentTaskData();
    BuildStages(*GetTaskInfo(a), "");
    // With targets 5, 10 and 20 and a stored progress of 12, the first two stages become Got and
    // the third stays open.
    for (Task& stage : currentTaskList) {
        if (stage.Cost <= n) {
            stage.Status = TaskStatus::Got;
        }
    }
    keys_.SetCurrentTaskDataContent("");
    WriteStages();
    bool allGot = std::all_of(currentTaskList.begin(), currentTaskList.end(),
                              [](const Task& t) { return t.IsGot(); });
    // With all stages Got there is no claim left that would make HandleTaskReward move the chain
    // on, so it is done here.
    if (allGot) {
        RefreshTask(false);
    }
}

// Replaces the whole list, so any Task pointer obtained from GetTask before this call is dangling
// afterwards.
void TaskManager::BuildStages(const TaskInfo& info, const std::string& states) {
    currentTaskList.clear();
    for (const TaskReward& reward : info.taskRewardList) {
        Task stage;
        stage.ID = info.ID;
        stage.Desc = info.Desc;
        stage.Cost = reward.Cost;
        stage.RewardList = reward.taskRewardItemList;
        stage.LoadCache(states);
        currentTaskList.push_back(std::move(stage));
    }
}

void TaskManager::WriteStages() {
    std::string text;
    for (const Task& stage : currentTaskList) {
        text += stage.ToCache();
    }
    keys_.SetCurrentTaskStatus(text);
}

// Starts a task from zero: the current one when isInit is true, else the next in the chain. Once
// today's full gift is opened no further task starts, and the last task has no successor.
void TaskManager::RefreshTask(bool isInit) {
    if (keys_.WillGotGiftLevel() == 0 && keys_.CurrentGiftLevel() == MaxGiftLevel &&
        keys_.CurrentGiftStatus() == kGiftOpened) {
        return;
    }
    const int a = keys_.CurrentTaskID();
    // Id 0 gives the first task either way. A stored 102 stays 102 on init and becomes 103
    // otherwise.
    int id = a == 0 ? kNormalFirst : (isInit ? a : a + 1);
    if (id > kLastChainTask) {
        return;
    }
    const TaskInfo* info = GetTaskInfo(id);
    if (!info) {
        // Checked at creation; a stored id outside the chain starts the chain again.
        Log::Error("TaskManager:RefreshTask",
                   "no task " + std::to_string(id) + "; the chain starts at 101");
        id = kNormalFirst;
        info = GetTaskInfo(id);
    }
    keys_.SetCurrentTaskID(id);
    keys_.SetCurrentTaskData(0);
    keys_.SetCurrentTaskDataContent("");
    BuildStages(*info, "");
    WriteStages();
}

// Counts one TaskDone event, whose first payload value is the task kind. A kind that is neither
// the active normal task nor the open extra task changes nothing.
void TaskManager::HandleTaskDone(int key, EventPayload* param) {
    (void)key;
    // Nothing counts while a gift waits to be opened or while IsGetting is set.
    if (!enabled_ || CanGotGift() || IsGetting || !param || param->empty()) {
        return;
    }
    const EventPayload& p = *param;
    const int k = PayloadValue<int>(param, 0);
    if (IsNormal(k)) {
        if (k != keys_.CurrentTaskID()) {
            return;
        }
        int n = keys_.CurrentTaskData();
        int f = 0;
        if (k == static_cast<int>(TaskKind::NormalCollectDiamond)) {
            if (p.size() != 2) {
                return;
            }
            n += PayloadValue<int>(param, 1);
        } else if (k == static_cast<int>(TaskKind::NormalContinueRight)) {
            if (p.size() != 5) {
                return;
            }
            n += 1;
            // A right answer adds one only if its question is not in the counted list; a repeat
            // leaves without saving or sending anything. A wrong answer sets the streak to 0, but
            // stages already Done keep that status, since the loop below only moves stages
            // forward.
            if (PayloadValue<int>(param, 1) != 0) {
                const std::string q = QuestionKey(p, 2);
                const std::string counted = keys_.CurrentTaskDataContent();
                if (HasQuestion(counted, q)) {
                    return;
                }
                keys_.SetCurrentTaskDataContent(counted + ";" + q);
            } else {
                n = 0;
            }
            f = kStreakFlag;
        } else if (k == static_cast<int>(TaskKind::NormalStart)) {
            if (p.size() != 4) {
                return;
            }
            const std::string q = QuestionKey(p, 1);
            const std::string counted = keys_.CurrentTaskDataContent();
            if (HasQuestion(counted, q)) {
                return;
            }
            keys_.SetCurrentTaskDataContent(counted + ";" + q);
            n += 1;
        } else {
            n += 1;
        }
        keys_.SetCurrentTaskData(n);
        bool changed = false;
        // One event may complete several stages: with targets 5 and 10, a jump from 4 to 11 turns
        // both to Done.
        for (Task& stage : currentTaskList) {
            if (stage.Status == TaskStatus::Begin && stage.Cost <= n) {
                stage.Status = TaskStatus::Done;
                changed = true;
            }
        }
        WriteStages();
        SendIconRefresh(changed ? 1 : 0, f);
        if (k == static_cast<int>(TaskKind::NormalCollectDiamond)) {
            SendTaskRefresh(0);
        }
        return;
    }
    // Stored status 0 means still open, so progress stops counting once the target is reached.
    if (IsExtraKind(k) && currentExtraTask && keys_.CurrentExtraStatus() == 0 &&
        k == keys_.CurrentExtraID()) {
        int add = 1;
        if (k == static_cast<int>(TaskKind::ExtraSpendDiamond) && p.size() >= 2) {
            // The amount spent counts by size, so -30 and 30 both add 30.
            add = std::abs(PayloadValue<int>(param, 1));
        }
        const int progress = keys_.CurrentExtraData() + add;
        if (!currentExtraTask->IsGot() && progress >= currentExtraTask->Cost) {
            currentExtraTask->Status = TaskStatus::Done;
        }
        keys_.SetCurrentExtraData(progress);
        keys_.SetCurrentExtraStatus(static_cast<int>(currentExtraTask->Status));
        SendIconRefresh();
    }
}

// Pays the rewards but leaves the stage's status as it is; HandleTaskReward must follow with the
// returned task. Own ids from 200000 to 299999 mean the extra task, others are looked up among the
// current stages.
std::optional<TaskManager::Claim> TaskManager::ClaimStage(int ownId) {
    Task* stage = nullptr;
    if (ownId - kExtraOwnBase >= 0 && ownId - kExtraOwnBase <= 99999) {
        stage = GetCurrentExtra();
    } else {
        stage = GetTask(ownId);
    }
    if (!stage) {
        return std::nullopt;
    }
    Claim claim;
    // The copy keeps the reward loop independent of the live task, because AddStar can replace
    // currentExtraTask on the way.
    claim.task = *stage;
    for (const TaskRewardItem& item : claim.task.RewardList) {
        if (item.ID == kStarGoods) {
            claim.stars += item.Count;
            // AddStar stands first so that short-circuiting cannot skip it after an earlier
            // level-up; swapped, later stars would be lost.
            claim.levelUp = AddStar(item.Count) || claim.levelUp;
        } else if (TaskGoods::Grant(item.ID, item.Count) &&
                   item.ID == static_cast<int>(PropType::Diamond)) {
            claim.diamonds += item.Count;
        }
    }
    return claim;
}

// Marks a claimed stage and decides what follows. It takes the copy from ClaimStage, so the live
// stage is found again by id and cost, and one that is not Done keeps its status.
void TaskManager::HandleTaskReward(const Task& curTask) {
    if (IsNormal(curTask.ID)) {
        if (curTask.ID != keys_.CurrentTaskID()) {
            return;
        }
        int got = 0;
        for (Task& stage : currentTaskList) {
            if (stage.ID == curTask.ID && stage.Cost == curTask.Cost && stage.IsDone()) {
                stage.Status = TaskStatus::Got;
            }
            got += stage.IsGot() ? 1 : 0;
        }
        WriteStages();
        // The count includes the stage just marked. With the gift at its top level the chain stops
        // here and the gift is announced instead.
        if (got == static_cast<int>(currentTaskList.size())) {
            if (keys_.CurrentGiftLevel() == MaxGiftLevel && keys_.CurrentGiftStatus() > 0) {
                EnumEventSystem::SendEvent(TaskEvent::GiftCanGot);
            } else {
                RefreshTask(false);
                SendTaskRefresh(1);
            }
        }
    } else if (IsExtraKind(curTask.ID) && currentExtraTask && keys_.CurrentExtraStatus() != 2 &&
               curTask.ID == keys_.CurrentExtraID()) {
        if (currentExtraTask->IsDone()) {
            currentExtraTask->Status = TaskStatus::Got;
        }
        keys_.SetCurrentExtraStatus(static_cast<int>(currentExtraTask->Status));
        if (keys_.CurrentGiftLevel() == MaxGiftLevel && keys_.CurrentGiftStatus() > 0) {
            EnumEventSystem::SendEvent(TaskEvent::GiftCanGot);
        }
        SendTaskRefresh(-1);
    } else {
        return;
    }
    SendIconRefresh();
}

// Adds stars toward the next gift level and returns whether it was reached. A call raises the
// level by one at most and keeps the surplus: if the next level needs 10, holding 8 and adding 5
// leaves 3.
bool TaskManager::AddStar(int num) {
    int s = keys_.CurrentStar() + num;
    const int level = keys_.CurrentGiftLevel();
    // GetGiftInfo caps the level, so at level 5 this is level 5 again; level2 then equals level
    // and the stars just add up.
    const TaskGiftInfo* next = GetGiftInfo(level + 1);
    int level2 = next && s >= next->Star ? next->Level : level;
    bool result = false;
    if (level2 > level) {
        s -= GetGiftInfo(level2)->Star;
        result = true;
    }
    keys_.SetCurrentStar(s);
    keys_.SetCurrentGiftLevel(level2);
    if (level2 > 0) {
        keys_.SetCurrentGiftStatus(1);
    }
    if (result && level2 == ExtraGiftLevel) {
        int id = keys_.CurrentExtraID();
        // The + 1 lets the last extra id be drawn, as the upper bound of Range is exclusive.
        if (id == 0) {
            id = random_.Range(TaskConfig::kFirstExtra, TaskConfig::kLastExtra + 1);
        }
        keys_.SetCurrentExtraID(id);
        // Has to be stored before CreateCurrentExtra, which takes the new task's status from this
        // key.
        keys_.SetCurrentExtraStatus(0);
        CreateCurrentExtra(id);
        SendTaskRefresh(-2);
    }
    return result;
}

// A carried-over gift comes first, whatever its level. The current day's gift needs the top level,
// and IsGot, set by OpenGift, holds it back until ResetAll.
bool TaskManager::CanGotGift() const {
    if (keys_.WillGotGiftLevel() > 0) {
        return true;
    }
    if (IsGot) {
        return false;
    }
    return keys_.CurrentGiftLevel() == MaxGiftLevel && keys_.CurrentGiftStatus() == 1;
}

bool TaskManager::ExtraIsVisble() const {
    return keys_.CurrentGiftLevel() >= ExtraGiftLevel;
}

// The pointer leads into currentTaskList and is valid only until the list is rebuilt.
Task* TaskManager::GetTask(int ownId) {
    for (Task& stage : currentTaskList) {
        if (stage.OwnID() == ownId) {
            return &stage;
        }
    }
    return nullptr;
}

const TaskInfo* TaskManager::GetTaskInfo(int taskID) const {
    return taskConfig.Find(taskID);
}

const TaskGiftInfo* TaskManager::GetGiftInfo(int giftLevel) const {
    return taskConfig.Gift(std::min(giftLevel, MaxGiftLevel));
}

// An extra task has a single stage, taken from the first reward entry. Without such an entry any
// earlier extra task is dropped.
void TaskManager::CreateCurrentExtra(int curExtraID) {
    const TaskInfo* info = GetTaskInfo(curExtraID);
    if (!info || info->taskRewardList.empty()) {
        Log::Error("TaskManager:CreateCurrentExtra", "no task " + std::to_string(curExtraID));
        currentExtraTask.reset();
        return;
    }
    Task extra;
    extra.ID = curExtraID;
    extra.Desc = info->Desc;
    extra.Cost = info->taskRewardList.front().Cost;
    extra.RewardList = info->taskRewardList.front().taskRewardItemList;
    const int status = keys_.CurrentExtraStatus();
    // A stored number outside 0 to 2 is pulled to the nearest end before the cast.
    extra.Status = static_cast<TaskStatus>(std::clamp(status, 0, 2));
    currentExtraTask = std::move(extra);
}

// Settles the stored state first and pays afterwards. The caller makes sure a gift is waiting, for
// instance with CanGotGift.
TaskManager::GiftOpening TaskManager::OpenGift() {
    GiftOpening opening;
    if (keys_.WillGotGiftLevel() == 0) {
        opening.level = keys_.CurrentGiftLevel();
        keys_.SetCurrentGiftStatus(kGiftOpened);
        keys_.SetWillGotGiftLevel(0);
        IsGot = true;
    } else {
        opening.level = keys_.WillGotGiftLevel();
        opening.isNewDay = true;
        // The level was read above because this clears it; LoadData then begins the new day's
        // first task.
        ResetAll();
        LoadData();
    }
    if (const TaskGiftInfo* gift = GetGiftInfo(opening.level)) {
        for (const TaskRewardItem& item : gift->taskRewardItemList) {
            const int amount = DrawAmount(item);
            if (TaskGoods::Grant(item.ID, amount)) {
                opening.GoodsMap.push_back({item.ID, amount});
            }
        }
    }
    return opening;
}

void TaskManager::CheckIfOpenAfterLogin() {
    if (!enabled_ || keys_.CurrentGiftStatus() > 1) {
        return;
    }
    if (openHomeDialog) {
        openHomeDialog();
    }
}

// With Count 2 and MaxCount 5 the draw gives 2, 3 or 4. A MaxCount not above Count gives Count, so
// Range never gets an empty span.
int TaskManager::DrawAmount(const TaskRewardItem& item) const {
    if (item.Fixed || item.MaxCount <= item.Count) {
        return item.Count;
    }
    return random_.Range(item.Count, item.MaxCount);
}

// At 23:59:30 this gives 31, so a countdown of this length ends when the date has already changed.
int TaskManager::GetTodayTime() const {
    const DateTime now = clock_.Now();
    const DateTime midnight = now.Date().AddDays(1);
    return static_cast<int>(midnight.ToEpochSeconds() - now.ToEpochSeconds()) + 1;
}

}  // namespace manna
