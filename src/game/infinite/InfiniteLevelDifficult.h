#pragma once

#include <vector>

#include "game/infinite/InfiniteLevelItem.h"

namespace manna {

// One difficulty tier of the Infinite statements, in list order.
struct InfiniteLevelDifficult {
    int Difficult = 0;  // the tier number, 1..5
    std::vector<InfiniteLevelItem> LevelList;
};

}  // namespace manna
