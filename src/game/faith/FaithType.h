#pragma once

namespace manna {

// Where the faith of a pop came from: a right answer (the level pops) or a task or sign-in
// (the task pops).
enum class FaithType { Level = 0, Task = 1 };

// The faith screen's clips; each value indexes FaithPanel's clip list.
enum class FaithAudioType {
    Bgm = 0,
    Tap = 1,
    PopFly = 2,
    BoxOpen = 3,
    CardGot = 4,
    PopClick = 5,
    TreeClick = 6,
    TreeLevelUp = 7,
    CardCollect = 8,
};

}  // namespace manna
