#pragma once

namespace manna {

// Pays the goods of task stages, task gifts and online steps: 1001 extra time (as the
// player can use it), 1002 hints, 2001 diamonds, each with its "asset:add" event. Other ids
// pay nothing (false).
class TaskGoods {
public:
    static bool Grant(int goodsId, int amount);
    // The picture index of a goods id in the reward rows: 1001 -> 1, 1002 -> 2, else 0.
    static int DropIndex(int goodsId);
};

}  // namespace manna
