/*
 * Works out tile states, gift states and grid positions from the progress passed in and the stored
 * gift flags. A gift is Closed until the current chapter passes its unlock chapter, Ready until
 * Claim sets its flag, and Taken from then on. A taken gift no longer occupies a grid cell, so
 * positions computed before a Claim are stale after it.
 */
#include "game/collection/CollectionManager.h"

#include "game/core/PropType.h"
#include "platform/Random.h"

namespace manna {

CollectionManager::CollectionManager(KeyValueStore& store) : store_(store) {
    instance = this;
}

CollectionManager::~CollectionManager() {
    // Destroying an older manager must not unhook a newer one that has replaced it.
    if (instance == this) {
        instance = nullptr;
    }
}

CollectionManager::TileState CollectionManager::TileOf(int chapterId, int currentChapter) {
    if (chapterId < currentChapter) {
        return TileState::Done;
    }
    return chapterId == currentChapter ? TileState::Current : TileState::Locked;
}

float CollectionManager::TileFill(int currentLevel, int currentOrder) {
    // Levels count from 1: level 2, order 1 gives 1 + 6 - 3 = 4, a fill of 4/12.
    int reached = currentOrder + currentLevel * kQuestionsPerLevel - kQuestionsPerLevel;
    return static_cast<float>(reached) / static_cast<float>(kQuestionsPerLevel * kLevelsPerChapter);
}

int CollectionManager::UnlockChapter(int giftId) {
    return giftId == 0 ? 3 : 5 * giftId;
}

int CollectionManager::GiftCount(int maxChapter) {
    // Integer division: maxChapter 12 gives 3 gifts, behind chapters 3, 5 and 10.
    return maxChapter / 5 + 1;
}

CollectionManager::GiftState CollectionManager::StateOf(int giftId, int currentChapter) const {
    if (store_.GetCollectGiftState(giftId)) {
        return GiftState::Taken;
    }
    // Strictly less: gift 1 stands behind chapter 5 and is ready from chapter 6 on.
    return UnlockChapter(giftId) < currentChapter ? GiftState::Ready : GiftState::Closed;
}

bool CollectionManager::AnyGiftReady(int currentChapter, int maxChapter) const {
    for (int id = 0; id < GiftCount(maxChapter); ++id) {
        if (StateOf(id, currentChapter) == GiftState::Ready) {
            return true;
        }
    }
    return false;
}

std::vector<GoodsInfo> CollectionManager::Claim(int giftId, int currentChapter, Random& random) {
    if (StateOf(giftId, currentChapter) != GiftState::Ready) {
        return {};
    }
    // Set before the goods are returned, so a second call gets nothing and the caller must grant
    // these. Gift 2 pays 10 + 100 diamonds.
    store_.SetCollectGiftState(giftId);
    PropType prop = random.Chance(0.5) ? PropType::Delete : PropType::Hint;
    return {{static_cast<int>(PropType::Diamond), UnlockChapter(giftId) + kGiftDiamondBonus},
            {static_cast<int>(prop), 1}};
}

bool CollectionManager::QuestionReached(int chapter, int level, int order, int currentChapter,
                                        int currentLevel, int currentOrder) {
    if (chapter != currentChapter) {
        return chapter < currentChapter;
    }
    if (level != currentLevel) {
        return level < currentLevel;
    }
    return currentOrder > 0 && order <= currentOrder;
}

int CollectionManager::TilePosition(int chapter, int maxChapter) const {
    // With no gift taken, chapter 7 has index 6 and gifts 0 and 1 before it, so position 8.
    int position = chapter - 1;
    for (int id = 0; id < GiftCount(maxChapter); ++id) {
        if (!store_.GetCollectGiftState(id) && UnlockChapter(id) < chapter) {
            ++position;
        }
    }
    return position;
}

int CollectionManager::GiftPosition(int giftId, int maxChapter) const {
    // The next chapter's tile follows the gift directly: for gift 1, chapter 6 is at 7, so the
    // gift is at 6.
    return TilePosition(UnlockChapter(giftId) + 1, maxChapter) - 1;
}

int CollectionManager::ScrollOffset(int position) {
    // Rows 0 and 1 need no scrolling; position 11 is in row 2 and gives 85, row 3 gives 250.
    int row = position / kColumns;
    return row < 2 ? 0 : row * kRowHeight - 2 * kRowHeight + 85;
}

}  // namespace manna
