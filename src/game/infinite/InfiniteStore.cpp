/*
 * Reads the best score before a write, so the caller gets the old one.
 */
#include "game/infinite/InfiniteStore.h"

namespace manna {

int InfiniteStore::Record(int score, bool& isNew) {
    int best = HighScore();
    isNew = best < score;
    if (isNew) {
        keys_.SetInt(kHighScoreKey, score, FeatureStore::kFlushed);
    }
    return best;
}

}  // namespace manna
