#pragma once

#include <map>
#include <vector>

#include "game/infinite/InfiniteLevelConfig.h"
#include "game/infinite/InfiniteLevelItem.h"
#include "game/infinite/InfiniteStore.h"

namespace manna {

class DataManager;
class KeyValueStore;
class Random;

// The rules of one Infinite game: which statement comes next, what the drops cost and the
// best score. Statements climb through the five tiers (5 from tier 1, then 6 from each of
// tiers 2 to 4, then tier 5 until it runs dry) and then bounce down to tier 1 and up to tier 5
// again, each tier refilled when it is left empty; within a tier the draw is random and no
// statement repeats until its tier is refilled. Made by the Infinite screen for each game.
class InfiniteManager {
public:
    static constexpr int kTopTier = 5;
    // Draws counted in a climbing tier before the next draw opens the next tier. The draw
    // that opens a tier is not counted, so tiers 2 to 4 give six statements and tier 1,
    // which the first draw counts in, five.
    static constexpr int kClimbPerTier = 5;
    // Drop prices in diamonds.
    static constexpr int kTimePrice = 20;
    static constexpr int kHintPrice = 120;
    static constexpr int kSkipPrice = 20;

    // `config` must outlive the manager.
    InfiniteManager(const InfiniteLevelConfig& config, DataManager& data, KeyValueStore& store,
                    Random& random);
    InfiniteManager(const InfiniteManager&) = delete;
    InfiniteManager& operator=(const InfiniteManager&) = delete;

    // The next statement; isFirst starts a new game (tier 1, every pool full). AnswerTrue
    // tells whether it is true. Null (logged) when the tier to draw from has no statements.
    const InfiniteLevelItem* GetCurrentInfiniteLevel(bool isFirst, bool& AnswerTrue);
    // Every ID of tier dif, from its first item's to its last item's; empty outside 1..5.
    std::vector<int> GetDiffcultLevels(int dif) const;
    // The item with that ID in the tier whose Difficult is diffcult; null when none.
    const InfiniteLevelItem* GetInfiniteLevelData(int diffcult, int levelID) const;

    // 20 for extra time (1001), 120 for the hint (1002), 20 for the skip (1003); 0 otherwise.
    static int GetDropPrice(int kind);
    // Pays one use of a drop: an owned extra-time or hint prop first, else the price in
    // diamonds ("asset:cost" either way; the head bar shows the new balance). The skip is
    // always paid in diamonds. False, with nothing changed, when it cannot be paid or kind
    // is no drop.
    bool MinusDrop(int kind);

    // Stores currentScore when it beats the best score (isNewHingh then); returns the best
    // score as it was before.
    int GetInfiniteHighScore(int currentScore, bool& isNewHingh);

    int CurrentDiffcult = 1;
    int AddLevelNum = 0;
    bool isRound = false;
    bool isMinusDiffcult = false;
    // Per tier, the IDs not drawn yet.
    std::map<int, std::vector<int>> CanUseLevel;

private:
    void Refill(int tier);
    // The bouncing phase: a tier left empty is refilled and the next one in the direction of
    // travel is taken, turning at tiers 1 and 5; an empty tier reached so is passed over too.
    void Bounce();

    const InfiniteLevelConfig& LevelAsset;
    DataManager& data_;
    InfiniteStore store_;
    Random& random_;
};

}  // namespace manna
