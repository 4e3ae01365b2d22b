#pragma once

namespace manna {

// One entry of a reward: a goods id (a PropType value) and how many.
struct GoodsInfo {
    int GoodsId = 0;
    int GoodsNum = 0;
};

}  // namespace manna
