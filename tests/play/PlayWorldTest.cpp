// The level advance rule on the packaged content.
#include "game/play/LevelAdvance.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

using LevelAdvanceTest = PlayWorld;

// Applies the advance rule to stored positions and compares where the player ends up. Levels 1 and
// 3 move on by one, while level 4 leads to level 1 of the next chapter and sets the flag.
TEST_F(LevelAdvanceTest, MovesToTheNextLevelOrTheNextChapter) {
    struct Case {
        int chapter, level;
        int wantChapter, wantLevel;
        bool wantNext;
    };
    for (Case c : {Case{1, 1, 1, 2, false}, Case{1, 3, 1, 4, false}, Case{1, 4, 2, 1, true},
                   Case{30, 4, 31, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.chapter) + "_" + std::to_string(c.level));
        SetCursor(c.chapter, c.level);
        // Starts the flag at the opposite value, so Apply() has to write it in both directions.
        data.WillEnterNext = !c.wantNext;
        LevelAdvance::Apply(data);
        EXPECT_EQ(data.CurrentChapter(), c.wantChapter);
        EXPECT_EQ(data.CurrentLevel(), c.wantLevel);
        EXPECT_EQ(data.WillEnterNext, c.wantNext);
    }
}

}  // namespace
}  // namespace manna::playtest
