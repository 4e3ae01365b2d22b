#pragma once

#include "game/core/PropType.h"

namespace manna {

class DataManager;

// Extra-time props (goods 1001) are used only in the Challenge and the Infinite mode. Where
// the player cannot use them, a grant of extra time is paid, and shown, as delete-answer
// props instead: in a language without the Infinite mode, and while neither mode is in the
// game (a mode is in once its feature registers its home-screen button).
class ExtraTime {
public:
    static constexpr const char* kChallengeButton = "BtChallenge";
    static constexpr const char* kInfiniteButton = "BtInfiniteMode";

    // Whether extra-time props can be used by this player.
    static bool Usable();
    // What a grant of goodsId pays: Delete for extra time that cannot be used, else goodsId.
    static int PaidAs(int goodsId);
    // Pays num extra time as PaidAs says and logs "asset:add" under 1001 (what was won);
    // returns the prop paid.
    static PropType Grant(DataManager& data, int num);
};

}  // namespace manna
