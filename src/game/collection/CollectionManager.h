#pragma once

#include <vector>

#include "game/collection/CollectionStore.h"
#include "game/core/GoodsInfo.h"

namespace manna {

class KeyValueStore;
class Random;

// The rules of the picture collection: which chapter tiles are finished, current or locked,
// when each gift box between the tiles opens and what it pays, which questions of a chapter
// the review shows, and where the grid scrolls to. Progress (chapter, level, order) is passed
// in, so the rules read nothing but the gift flags. The collection's screens reach the one the
// App makes through `instance`.
class CollectionManager {
public:
    static inline CollectionManager* instance = nullptr;

    enum class TileState { Done, Current, Locked };
    enum class GiftState { Closed, Ready, Taken };

    static constexpr int kColumns = 4;
    // Design pixels from one row of the grid to the next.
    static constexpr int kRowHeight = 165;
    static constexpr int kQuestionsPerLevel = 3;
    static constexpr int kLevelsPerChapter = 4;
    static constexpr int kGiftDiamondBonus = 100;

    explicit CollectionManager(KeyValueStore& store);
    ~CollectionManager();
    CollectionManager(const CollectionManager&) = delete;
    CollectionManager& operator=(const CollectionManager&) = delete;

    static TileState TileOf(int chapterId, int currentChapter);
    // The current chapter's progress bar: questions reached out of the chapter's twelve.
    static float TileFill(int currentLevel, int currentOrder);

    // The chapter after which gift id stands: 3 for gift 0, 5 x id for the others.
    static int UnlockChapter(int giftId);
    // Gifts 0 .. maxChapter / 5.
    static int GiftCount(int maxChapter);
    GiftState StateOf(int giftId, int currentChapter) const;
    // Whether one of the gifts 0 .. maxChapter / 5 waits to be opened (the entries' badge).
    bool AnyGiftReady(int currentChapter, int maxChapter) const;
    // Takes a ready gift: marks it taken and returns its goods (not yet granted): diamonds
    // unlockChapter + 100 and one hint, or with even chance one delete-answer prop. A gift
    // that is not ready returns nothing and stays as it is.
    std::vector<GoodsInfo> Claim(int giftId, int currentChapter, Random& random);

    // Whether the review of a chapter shows question (level, order): every question of an
    // earlier chapter, of an earlier level, and of the current level up to currentOrder.
    static bool QuestionReached(int chapter, int level, int order, int currentChapter,
                                int currentLevel, int currentOrder);

    // Grid position of chapter's tile: its index plus the untaken gifts placed before it.
    int TilePosition(int chapter, int maxChapter) const;
    // Grid position of an untaken gift: right after the tile of the chapter it stands behind.
    int GiftPosition(int giftId, int maxChapter) const;
    // The grid's vertical offset that brings the row at grid position into view.
    static int ScrollOffset(int position);

    CollectionStore& Store() { return store_; }

private:
    CollectionStore store_;
};

}  // namespace manna
