#include "game/play/LevelAdvance.h"

#include "game/core/DataManager.h"

namespace manna {

void LevelAdvance::Apply(DataManager& data) {
    int level = data.CurrentLevel() + 1;
    data.SetCurrentLevel(level);
    if (!data.GetLevelData(data.CurrentChapter(), level, 1)) {
        data.SetCurrentChapter(data.CurrentChapter() + 1);
        data.SetCurrentLevel(1);
        data.WillEnterNext = true;
    } else {
        data.WillEnterNext = false;
    }
}

}  // namespace manna
