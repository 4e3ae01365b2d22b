// The picture collection's rules: tile states, gift boxes across chapters with their keys and
// payments, the questions the review shows, and the grid's scroll.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/collection/CollectionManager.h"
#include "game/core/PropType.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"

namespace manna {
namespace {

using Gift = CollectionManager::GiftState;
using Tile = CollectionManager::TileState;

class CollectionTest : public ::testing::Test {
protected:
    // The store is declared before the manager that is constructed on it, and members are
    // initialised in that order. The fixed seed makes the random props repeat from run to run.
    MemoryKeyValueStore store;
    CollectionManager collection{store};
    Random random{7};
};

TEST_F(CollectionTest, GiftStatesAcrossChapters) {
    struct Case {
        int gift;
        int chapter;
        Gift state;
    };
    // A gift becomes ready one chapter after the one it stands behind. Gift 0 stands behind
    // chapter 3 and is ready from 4, gift 1 behind 5 and ready from 6, gift 2 behind 10 and ready
    // from 11.
    const Case cases[] = {
        {0, 1, Gift::Closed}, {0, 3, Gift::Closed},  {0, 4, Gift::Ready},  {1, 5, Gift::Closed},
        {1, 6, Gift::Ready},  {2, 10, Gift::Closed}, {2, 11, Gift::Ready}, {3, 20, Gift::Ready},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collection.StateOf(c.gift, c.chapter), c.state)
            << "gift " << c.gift << " in chapter " << c.chapter;
    }
}

TEST_F(CollectionTest, AGiftWaitsUntilEveryReadyOneIsTaken) {
    EXPECT_FALSE(collection.AnyGiftReady(3, 40));
    EXPECT_TRUE(collection.AnyGiftReady(4, 40));
    collection.Store().SetCollectGiftState(0);
    // With gift 0 taken, chapter 5 has nothing to offer, because gift 1 is ready from chapter 6
    // on.
    EXPECT_FALSE(collection.AnyGiftReady(5, 40));
    EXPECT_TRUE(collection.AnyGiftReady(6, 40));
    // Past the content's last gift nothing more waits.
    EXPECT_FALSE(collection.AnyGiftReady(6, 4));
}

TEST_F(CollectionTest, ClaimPaysOnceAndStoresTheKey) {
    struct Case {
        int gift;
        int chapter;
        int diamonds;  // 0: not ready, nothing paid
    };
    // The cases share one store, so their order matters: gift 0 is first refused at chapter 3 and
    // must still pay at chapter 4. The amounts match 100 plus the chapter the gift stands behind:
    // 103, 105 and 110.
    const Case cases[] = {{0, 3, 0}, {0, 4, 103}, {1, 6, 105}, {2, 10, 0}, {2, 12, 110}};
    for (const Case& c : cases) {
        std::vector<GoodsInfo> goods = collection.Claim(c.gift, c.chapter, random);
        if (c.diamonds == 0) {
            EXPECT_TRUE(goods.empty()) << "gift " << c.gift;
            EXPECT_FALSE(store.HasKey(CollectionStore::GiftKey(c.gift)));
            continue;
        }
        // The diamonds come first and the single prop second, and the checks below index the list
        // in that order.
        ASSERT_EQ(goods.size(), 2u) << "gift " << c.gift;
        EXPECT_EQ(goods[0].GoodsId, static_cast<int>(PropType::Diamond));
        EXPECT_EQ(goods[0].GoodsNum, c.diamonds);
        EXPECT_TRUE(goods[1].GoodsId == static_cast<int>(PropType::Hint) ||
                    goods[1].GoodsId == static_cast<int>(PropType::Delete));
        EXPECT_EQ(goods[1].GoodsNum, 1);
        EXPECT_EQ(store.GetInt(CollectionStore::GiftKey(c.gift), 0), 1);
        EXPECT_EQ(collection.StateOf(c.gift, c.chapter), Gift::Taken);
        EXPECT_TRUE(collection.Claim(c.gift, c.chapter, random).empty()) << "paid twice";
    }
    EXPECT_EQ(CollectionStore::GiftKey(12), "collectgift12state");
}

TEST_F(CollectionTest, ClaimGivesHintOrDelete) {
    std::set<int> props;
    // Chapter 500 is far enough for all 40 gifts to be ready. Each id is claimed once, since a
    // second claim returns an empty list and at(1) would throw. The set must end up with both
    // kinds of prop and no third.
    for (int id = 1; id <= 40; ++id) {
        props.insert(collection.Claim(id, 500, random).at(1).GoodsId);
    }
    EXPECT_EQ(props, (std::set<int>{static_cast<int>(PropType::Hint),
                                    static_cast<int>(PropType::Delete)}));
}

TEST_F(CollectionTest, TilesAndFill) {
    EXPECT_EQ(CollectionManager::TileOf(1, 3), Tile::Done);
    EXPECT_EQ(CollectionManager::TileOf(3, 3), Tile::Current);
    EXPECT_EQ(CollectionManager::TileOf(4, 3), Tile::Locked);
    // The chapter right after the current one is already locked, so there is no state between
    // Current and Locked.
    EXPECT_EQ(CollectionManager::TileOf(2, 1), Tile::Locked);
    EXPECT_FLOAT_EQ(CollectionManager::TileFill(1, 0), 0.0f);
    // The fill is the share of the chapter's 12 questions already passed: two full levels of three
    // plus two more give (3 - 1) * 3 + 2 = 8. Level 4 with order 3 gives 12 of 12.
    EXPECT_FLOAT_EQ(CollectionManager::TileFill(3, 2), 8.0f / 12.0f);
    EXPECT_FLOAT_EQ(CollectionManager::TileFill(4, 3), 1.0f);
}

TEST_F(CollectionTest, ReviewShowsQuestionsReached) {
    // Chapter 2, level 3, order 2: chapter 2 shows levels 1 and 2 and level 3 up to 2;
    // chapter 1 shows everything; chapter 3 nothing.
    auto reached = [](int chapter) {
        int count = 0;
        for (int k = 0; k < 12; ++k) {
            // The first three arguments name the question and the last three the cursor. The bool
            // result adds 1 for each question reached.
            count += CollectionManager::QuestionReached(chapter, k / 3 + 1, k % 3 + 1, 2, 3, 2);
        }
        return count;
    };
    EXPECT_EQ(reached(1), 12);
    EXPECT_EQ(reached(2), 8);
    EXPECT_EQ(reached(3), 0);
    EXPECT_FALSE(CollectionManager::QuestionReached(2, 3, 3, 2, 3, 2));
    EXPECT_FALSE(CollectionManager::QuestionReached(1, 1, 1, 1, 1, 0)) << "order 0: none yet";
}

TEST_F(CollectionTest, TilePositionAndScroll) {
    // Untaken gift 0 stands after chapter 3, gift 1 after chapter 5.
    EXPECT_EQ(collection.TilePosition(3, 12), 2);
    // Positions count from zero and include the untaken gifts in front. Chapter 4 has three
    // chapters and gift 0 before it, giving 4, and chapter 6 has five chapters and two gifts,
    // giving 7. Taking gift 0 moves chapter 6 up to 6.
    EXPECT_EQ(collection.TilePosition(4, 12), 4);
    EXPECT_EQ(collection.TilePosition(6, 12), 7);
    collection.Store().SetCollectGiftState(0);
    EXPECT_EQ(collection.TilePosition(6, 12), 6);
    EXPECT_EQ(CollectionManager::ScrollOffset(7), 0);
    // Positions 8 and 13 fall in rows 2 and 3 counted from zero, which fits four cells a row. The
    // offsets come to 85 and 250, while position 7 in row 1 needs no scrolling.
    EXPECT_EQ(CollectionManager::ScrollOffset(8), 2 * 165 - 330 + 85);
    EXPECT_EQ(CollectionManager::ScrollOffset(13), 3 * 165 - 330 + 85);
}

}  // namespace
}  // namespace manna
