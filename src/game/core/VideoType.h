#pragma once

#include <cstdint>

namespace manna {

// Why a rewarded video is requested; the value selects the placement name sent with it.
enum class VideoType : int32_t {
    Shop = 0,
    Prop = 1,
    Changzhu = 2,
    Level = 3,
    Dialy = 4,
    PassLevel = 5,
    Life = 6,
    DownPicture = 7,
    Challenge = 8,
    GetLife = 9,
    Wheel = 10,
    NoDrop = 11,
    NoAds = 12,
};

}  // namespace manna
