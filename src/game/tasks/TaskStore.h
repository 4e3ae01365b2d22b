/*
 * Gives typed access to the stored state of the daily tasks, one getter and setter pair per key.
 * Getters read through to the feature store each time and supply the default for a key never
 * written, so nothing is cached here. TaskManager bases its decisions on these values, and the
 * defaults are chosen so that an empty store leads it to start a new cycle.
 */
#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;
class SdkManager;

// The daily tasks' persistent keys. Every write is flushed at once and mirrored to the cloud
// player record.
class TaskStore {
public:
    // These strings name data already saved on players' devices; after a rename the old value is
    // no longer found and the getter returns its default.
    static constexpr const char* kGiftCycleKey = "Task_GiftCycle";
    static constexpr const char* kGiftLevelKey = "Task_CurrentGiftLevel";
    static constexpr const char* kStarKey = "Task_CurrentStar";
    static constexpr const char* kGiftStatusKey = "Task_CurrentGiftStatus";
    static constexpr const char* kWillGotGiftLevelKey = "Task_WillGotGiftLevel";
    static constexpr const char* kTaskIdKey = "Task_CurrentTaskID";
    static constexpr const char* kTaskDataKey = "Task_CurrentTaskData";
    static constexpr const char* kTaskDataContentKey = "Task_CurrentTaskDataContent";
    static constexpr const char* kTaskStatusKey = "Task_CurrentTaskStatus";
    static constexpr const char* kExtraIdKey = "Task_CurrentExtraID";
    static constexpr const char* kExtraDataKey = "Task_CurrentExtraData";
    static constexpr const char* kExtraStatusKey = "Task_CurrentExtraStatus";

    TaskStore(KeyValueStore& store, SdkManager* mirror) : keys_(store, mirror) {}

    // Empty means no cycle was ever started, which makes CheckGiftCycle begin one.
    std::string GiftCycle() const { return keys_.Text(kGiftCycleKey, ""); }
    void SetGiftCycle(const std::string& v) { SetText(kGiftCycleKey, v); }
    int CurrentGiftLevel() const { return keys_.Int(kGiftLevelKey, 0); }
    void SetCurrentGiftLevel(int v) { SetInt(kGiftLevelKey, v); }
    int CurrentStar() const { return keys_.Int(kStarKey, 0); }
    void SetCurrentStar(int v) { SetInt(kStarKey, v); }
    int CurrentGiftStatus() const { return keys_.Int(kGiftStatusKey, 0); }
    void SetCurrentGiftStatus(int v) { SetInt(kGiftStatusKey, v); }
    // Above 0 only while a gift from an earlier day waits to be opened; the value is that gift's
    // level.
    int WillGotGiftLevel() const { return keys_.Int(kWillGotGiftLevelKey, 0); }
    void SetWillGotGiftLevel(int v) { SetInt(kWillGotGiftLevelKey, v); }
    // An unwritten key reads as 101, while ResetAll writes 0. Both make LoadData start the first
    // task, because the stage text is empty in either case.
    int CurrentTaskID() const { return keys_.Int(kTaskIdKey, 101); }
    void SetCurrentTaskID(int v) { SetInt(kTaskIdKey, v); }
    int CurrentTaskData() const { return keys_.Int(kTaskDataKey, 0); }
    void SetCurrentTaskData(int v) { SetInt(kTaskDataKey, v); }
    // The questions already counted for the active task, each written with a leading semicolon.
    std::string CurrentTaskDataContent() const { return keys_.Text(kTaskDataContentKey, ""); }
    void SetCurrentTaskDataContent(const std::string& v) { SetText(kTaskDataContentKey, v); }
    std::string CurrentTaskStatus() const { return keys_.Text(kTaskStatusKey, ""); }
    void SetCurrentTaskStatus(const std::string& v) { SetText(kTaskStatusKey, v); }
    // 0 means no extra task has been drawn in this cycle.
    int CurrentExtraID() const { return keys_.Int(kExtraIdKey, 0); }
    void SetCurrentExtraID(int v) { SetInt(kExtraIdKey, v); }
    int CurrentExtraData() const { return keys_.Int(kExtraDataKey, 0); }
    void SetCurrentExtraData(int v) { SetInt(kExtraDataKey, v); }
    int CurrentExtraStatus() const { return keys_.Int(kExtraStatusKey, 0); }
    void SetCurrentExtraStatus(int v) { SetInt(kExtraStatusKey, v); }

private:
    // The setters all pass through these two helpers, so a new key set the same way gets the same
    // flushing and mirroring. Each call is a write of its own; setting several keys is not one
    // step.
    void SetInt(const char* key, int v) { keys_.SetInt(key, v, FeatureStore::kFlushedMirrored); }
    void SetText(const char* key, const std::string& v) {
        keys_.SetText(key, v, FeatureStore::kFlushedMirrored);
    }

    FeatureStore keys_;
};

}  // namespace manna
