#pragma once

namespace manna {

// How an avatar is unlocked.
enum class AvatarKind {
    Free,       // avatar 1, and every avatar in the challenge
    DailyGift,  // avatar 2: the daily reward's gift
    Chapter,    // passing a chapter, no price
    Paid,       // a diamond price (perhaps after a chapter too)
};

}  // namespace manna
