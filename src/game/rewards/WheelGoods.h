#pragma once

namespace manna {

// One prize of the lucky wheel. GoodsMaxCount 0 pays exactly GoodsCount; otherwise the amount
// is drawn from GoodsCount up to but not including GoodsMaxCount, times 10 when Is10Values.
struct WheelGoods {
    int GoodsId = 0;  // 1001 extra time, 1002 hint, 2001 diamonds
    int GoodsCount = 0;
    int GoodsMaxCount = 0;
    bool Is10Values = false;
};

}  // namespace manna
