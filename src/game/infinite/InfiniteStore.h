#pragma once

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;

// The Infinite mode's one persistent key: the best final score. It is written once a game,
// when a game beats it, and flushed at once, so a record survives a crash as well as a quit;
// it is not mirrored to the cloud record.
class InfiniteStore {
public:
    static constexpr const char* kHighScoreKey = "infinitemodehighscore";

    explicit InfiniteStore(KeyValueStore& store) : keys_(store, nullptr) {}

    int HighScore() const { return keys_.Int(kHighScoreKey, 0); }
    // Keeps score when it beats the best score (isNew then); returns the best score as it
    // was before. An equal score is no new record.
    int Record(int score, bool& isNew);

private:
    FeatureStore keys_;
};

}  // namespace manna
