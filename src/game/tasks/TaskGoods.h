#pragma once

namespace manna {

// Pays the goods of task stages, task gifts and online steps: 1001 extra time (as the
// player can use it), 1002 hints, 2001 diamonds, each with its "asset:add" event. Other ids
// pay nothing (false).
class TaskGoods {
public:
    static bool Grant(int goodsId, int amount);
    // The picture of what a grant of goodsId pays (extra time the player cannot use shows as
    // the delete-answer prop it is paid as).
    static const char* Sprite(int goodsId);
};

}  // namespace manna
