#pragma once

#include <array>
#include <cstddef>

namespace manna {

// Sound effect ids. Each names the config field of the same name with "Clip" appended.
enum class AudioEffect {
    Click = 0,
    DialogIn,
    Right,
    Wrong,
    Account,
    Diamond,
    CardOpen,
    CardClose,
    ReceiveReward,
    Wheel,
    WheelReward,
    InfiniteRight,
    InfiniteWrong,
    InfiniteAddLife,
    InfiniteOver,
    InfiniteHigh,
    TreasureBox,
    PuzzleSuccess,
};

inline constexpr std::size_t kAudioEffectCount = 18;

// The config field of each effect, indexed by AudioEffect.
inline constexpr std::array<const char*, kAudioEffectCount> kAudioEffectClipFields = {
    "ClickClip",         "DialogInClip",        "RightClip",        "WrongClip",
    "AccountClip",       "DiamondClip",         "CardOpenClip",     "CardCloseClip",
    "ReceiveRewardClip", "WheelClip",           "WheelRewardClip",  "InfiniteRightClip",
    "InfiniteWrongClip", "InfiniteAddLifeClip", "InfiniteOverClip", "InfiniteHighClip",
    "TreasureBoxClip",   "PuzzleSuccessClip",
};

static_assert(static_cast<std::size_t>(AudioEffect::PuzzleSuccess) + 1 == kAudioEffectCount);

}  // namespace manna
