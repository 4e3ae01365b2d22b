#pragma once

namespace manna {

// The Challenge day's phase, from the local clock. Monday to Saturday run START to
// NEXT_DONE; Sunday is WEEK_DAY all day.
enum class ChallengeStatus {
    START = 0,       // more than an hour before the first round
    FIRST_WILL = 1,  // the last hour before 08:00
    FIRST_ING = 2,   // first round open, 08:00 to 11:30
    FIRST_DONE = 3,  // first round closed, until an hour before 20:00
    NEXT_WILL = 4,   // the last hour before 20:00
    NEXT_ING = 5,    // next round open, 20:00 to 23:30
    NEXT_DONE = 6,   // next round closed, until midnight
    WEEK_DAY = 7,    // Sunday
};

// The round a running Challenge game belongs to; None while no Challenge game runs.
enum class ChallengeMode { None = 0, First = 1, Next = 2 };

}  // namespace manna
