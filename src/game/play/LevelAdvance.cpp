/*
 * Moves the stored cursor to the next level, or to level 1 of the next chapter when no further
 * level has a first question.
 */
#include "game/play/LevelAdvance.h"

#include "game/core/DataManager.h"

namespace manna {

bool LevelAdvance::IsChapterEnd(const DataManager& data) {
    return !data.GetLevelData(data.CurrentChapter(), data.CurrentLevel() + 1, 1);
}

void LevelAdvance::Apply(DataManager& data) {
    // Asked before the cursor moves; afterwards the test would look one level too far.
    bool chapterEnd = IsChapterEnd(data);
    data.SetCurrentLevel(data.CurrentLevel() + 1);
    if (chapterEnd) {
        data.SetCurrentChapter(data.CurrentChapter() + 1);
        data.SetCurrentLevel(1);
        data.WillEnterNext = true;
    } else {
        data.WillEnterNext = false;
    }
}

}  // namespace manna
