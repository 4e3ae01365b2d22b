#pragma once

#include <cstdint>

namespace manna {

// Keys of the main bus, EnumEventSystem. Keys are plain integers on a bus: TaskEvent occupies
// 100..109 of the same space, so no other key may take those numbers.
enum class EnumEvent : int32_t {
    Start = 0,  // range marker, never sent
    PlayPause = 10,
    GuideStep = 11,
    Task = 100,  // start of the TaskEvent block, never sent
    Prop = 200,
    Diamond = 201,
    Collect = 300,
    Achievement = 400,
    AchievementAvator = 401,
    AchievementPlayer = 402,
    Challenge = 500,  // start of the challenge block, never sent
    ChallengeHeart = 501,
    ChallengeBoxGift = 502,
    ChallengeDailogEft = 503,
    ChallengeRankClick = 504,
    ChallengeHead = 505,
    ChallengeScore = 506,
    LevelAsset = 600,
    End = 999,  // range marker, never sent
};

// Daily-task keys, also on EnumEventSystem.
enum class TaskEvent : int32_t {
    Start = 100,
    TaskIconInit = 101,
    TaskIconRefresh = 102,
    TaskDone = 103,
    TaskReward = 104,
    TaskRefresh = 105,
    GiftRefresh = 106,
    GiftLevelUp = 107,
    GiftCanGot = 108,
    GiftGot = 109,
};

// The first element of every TaskDone payload.
enum class TaskKind : int32_t {
    NormalStart = 101,
    NormalFinishLevel = 102,
    NormalContinueRight = 103,
    NormalCollectDiamond = 104,
    NormalUseProp = 105,
    NormalEnd = 106,
    ExtraStart = 201,
    ExtraSpendDiamond = 202,
    ExtraWatchVideo = 203,
    ExtraShareSocial = 204,
    ExtraEnd = 205,
};

// Keys of EventManager: ads starting and closing.
enum class EventEnum : int32_t {
    Start = 0,
    PlayPause = 1,
    AssetLoad = 2,
    AdsPlay = 3,
    AdsClose = 4,
    End = 999,
};

// Keys of FaithEventManager.
enum class FaithEventEnum : int32_t {
    Start = 0,
    FaithTask = 1,
    End = 999,
};

}  // namespace manna
