// The collection's screens on a headless engine: what a tap on a tile or a gift does, the
// gift paid once through the reward dialog and gone from the grid afterwards, and the review
// of a chapter's questions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Image.h"
#include "engine/LayoutComponent.h"
#include "engine/ScrollView.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "game/collection/CollectDialog.h"
#include "game/collection/CollectGift.h"
#include "game/collection/CollectItem.h"
#include "game/collection/CollectQuestionItem.h"
#include "game/collection/CollectQuestionPanel.h"
#include "game/collection/CollectionManager.h"
#include "game/core/RewardDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "game/core/VerseRow.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

// Shared set-up for the dialog tests. The helpers drive the screens through taps and simulated
// time, and the two recorders keep the events the screens raise so that a test can count them and
// read their arguments.
class CollectDialogTest : public gametest::GameWorld {
protected:
    CollectDialogTest() {
        RegisterLayoutComponent<CollectItem>();
        RegisterLayoutComponent<CollectGift>();
        RegisterLayoutComponent<CollectQuestionItem>();
        // Both recorders are declared further down the class, yet they already exist here, because
        // members are initialised before the constructor body runs.
        EnumEventSystem::Instance().Register(
            static_cast<int>(EnumEvent::Collect),
            EventListener::Bind(&collected, &gametest::BusRecorder::On));
        EnumEventSystem::Instance().Register(
            static_cast<int>(EnumEvent::PlayPause),
            EventListener::Bind(&pauses, &gametest::BusRecorder::On));
        Load("Plain");
    }

    // Opens the collection at the cursor (chapter, level, order) and lets it stand.
    CollectDialog& Open(int chapter, int level = 1, int order = 0) {
        // The cursor and order are set before Show, so the dialog opens on the requested progress.
        // The one-second run then outlasts the opening, during which the grid does not scroll.
        SetCursor(chapter, level);
        data.SetCurrentOrder(order);
        CollectDialog& dialog = Dialog<CollectDialog>();
        dialog.Show();
        Run(1.0f);
        return dialog;
    }
    // Returns null both when the panel is not in the scene and when it is there but hidden, so a
    // null result means that no review is showing. It searches again on each call, so a result
    // taken before a tap or a Run has to be fetched anew.
    CollectQuestionPanel* Review() {
        Node* panel = Scene().Find(CollectQuestionPanel::kLayout);
        return panel && panel->IsVisible() ? panel->Get<CollectQuestionPanel>() : nullptr;
    }
    // A gift's second reward is either a hint or a delete, picked at random. The sum rises by one
    // whichever it is, so tests need not know the draw.
    int Props() const { return data.PropHint() + data.PropDeleteAnswer(); }
    // The grid position of a tile or a gift, counted along the rows from the top left.
    static int Cell(const Node& cell) {
        const Node& content = *cell.Parent();
        // Cells are centred on x = 0, so half the span between the first and last column is added
        // back. With four columns, a cell 1.5 widths left of the middle gives -1.5 + 1.5 = 0.
        // Rounding absorbs float error.
        int column = static_cast<int>(std::lround(cell.position.x / CollectDialog::kColumnWidth +
                                                  (CollectionManager::kColumns - 1) / 2.0f));
        // The y axis points up, so the distance is measured down from the content's top edge. A
        // centre half a row below that edge gives 0.5 - 0.5 = row 0, and one and a half rows below
        // gives row 1.
        int row = static_cast<int>(std::lround(
            (content.size.y / 2 - cell.position.y) / CollectionManager::kRowHeight - 0.5f));
        return row * CollectionManager::kColumns + column;
    }

    CollectionManager collection{store};
    gametest::BusRecorder collected;
    gametest::BusRecorder pauses;
};

TEST_F(CollectDialogTest, AReadyGiftPaysOnceThroughTheRewardDialogAndLeavesTheGrid) {
    CollectDialog& dialog = Open(4);
    CollectGift* gift = dialog.Gift(0);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->GiftAnimated->IsVisible());
    // The gift stands between chapters 3 and 4.
    EXPECT_EQ(Cell(*dialog.Tile(3)->GetNode()), 2);
    // Cells count from zero: chapters 1 to 3 fill cells 0 to 2, the gift takes 3 and pushes
    // chapter 4 to 4.
    EXPECT_EQ(Cell(*gift->GetNode()), 3);
    EXPECT_EQ(Cell(*dialog.Tile(4)->GetNode()), 4);
    int diamonds = data.Diamond();
    int props = Props();

    Tap(gift->BtGift);
    // A second tap before the reward dialog closes (or a tap that reached the cell anyway)
    // pays nothing more.
    gift->OnGiftButtonClick();
    RewardDialog& reward = Dialog<RewardDialog>();
    ASSERT_TRUE(reward.IsShown());
    // The payment is in the data as soon as the gift is tapped, while the reward dialog still
    // waits for its OK. The total also covers the direct second click above, which must add
    // nothing to the 103 diamonds and one prop.
    EXPECT_EQ(data.Diamond(), diamonds + 103);
    EXPECT_EQ(Props(), props + 1);
    EXPECT_EQ(store.GetInt(CollectionStore::GiftKey(0), 0), 1);
    EXPECT_TRUE(gift->GiftImage->GetNode()->IsVisible()) << "the opened box shows closed";

    // Simulated time has to pass before BtOK is tapped, and again afterwards for the reward dialog
    // to close and the grid to fill the gap.
    Run(1.0f);
    Tap(reward.BtOK);
    Run(2.0f);
    EXPECT_FALSE(reward.IsShown());
    EXPECT_FALSE(gift->GetNode()->IsVisible());
    // Chapter 4 moved up into the gift's cell.
    EXPECT_EQ(Cell(*dialog.Tile(4)->GetNode()), 3);
    // Calling the handler directly bypasses the hidden node, so the handler itself has to refuse a
    // gift that is already taken.
    gift->OnGiftButtonClick();
    EXPECT_EQ(data.Diamond(), diamonds + 103);
    EXPECT_EQ(Props(), props + 1);

    // Opened again, the grid has no room for the taken gift.
    Tap(dialog.BtClose);
    Run(0.5f);
    // Reopening goes through the same dialog object, and the checks below still use the earlier
    // dialog and gift pointers. Rebuilding the cells on each opening would leave those pointers
    // dangling.
    Open(4);
    EXPECT_FALSE(gift->GetNode()->IsVisible());
    EXPECT_EQ(Cell(*dialog.Tile(4)->GetNode()), 3);
}

TEST_F(CollectDialogTest, TilesGetTheirPicturesAsTheyScrollIntoView) {
    // The last chapter: the grid opens at its bottom, far below chapter 1's row.
    CollectDialog& dialog = Open(40);
    CollectItem* first = dialog.Tile(1);
    CollectItem* last = dialog.Tile(39);
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(last->DoneImage->GetNode()->IsVisible());
    EXPECT_FALSE(last->DoneImage->sprite.empty());
    // Chapter 1 is done, but its row is out of view, so no sprite has been assigned yet. Until the
    // picture arrives, DoneImage stays hidden and DoingImage stands in for it.
    EXPECT_TRUE(first->DoneImage->sprite.empty());
    EXPECT_FALSE(first->DoneImage->GetNode()->IsVisible()) << "no empty frame in its place";
    EXPECT_TRUE(first->DoingImage->IsVisible());

    // Offset zero is the top of the grid, which brings chapter 1's row into view. The short run
    // gives the dialog frames in which to notice the scroll.
    dialog.ItemsContaine->SetOffset({0, 0});
    Run(0.1f);
    EXPECT_TRUE(first->DoneImage->GetNode()->IsVisible());
    // A thumbnail of the chapter picture: the grid holds small textures only.
    EXPECT_EQ(SpriteCache::SplitFit(first->DoneImage->sprite).first, data.GetShareBgById(1));
    // The sprite string carries a fit value beside the picture's name, and SplitFit separates the
    // two. A value above zero marks a reduced picture instead of the full-size one.
    EXPECT_GT(SpriteCache::SplitFit(first->DoneImage->sprite).second, 0);
}

TEST_F(CollectDialogTest, TheGridScrollsOnlyOnceTheDialogStands) {
    // Open is not used here, because its one-second run would skip the opening phase that this
    // test has to catch.
    SetCursor(1, 1);
    CollectDialog& dialog = Dialog<CollectDialog>();
    dialog.Show();
    // A finger pushing the grid up, from its middle.
    auto drag = [this, &dialog] {
        // The finger travels 300 units upwards in ten steps of 30, and the offset is read right
        // after the release. Chapter 1 opens the grid at offset 0, so any other result means that
        // the drag moved it.
        Vec2 p = dialog.ItemsContaine->GetNode()->CanvasPosition();
        engine.PointerDown(p.x, p.y);
        for (int i = 1; i <= 10; ++i) {
            engine.PointerMove(p.x, p.y + 30.0f * static_cast<float>(i));
        }
        engine.PointerUp(p.x, p.y + 300.0f);
        return dialog.ItemsContaine->contentOffset.y;
    };
    Run(0.2f);
    EXPECT_EQ(drag(), 0.0f) << "still opening";
    Run(1.0f);
    EXPECT_GT(drag(), 0.0f);
}

TEST_F(CollectDialogTest, AClosedGiftTellsItsChapterAndPaysNothing) {
    // Gift 0 stands behind chapter 3. With the cursor still inside that chapter the gift is
    // closed, and it becomes ready when the cursor reaches chapter 4.
    CollectDialog& dialog = Open(3);
    CollectGift* gift = dialog.Gift(0);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->GiftImage->GetNode()->IsVisible());
    int diamonds = data.Diamond();
    Tap(gift->BtGift);
    TipsFloatDialog& tip = Dialog<TipsFloatDialog>();
    EXPECT_TRUE(tip.IsShown());
    EXPECT_EQ(tip.TipText->text, "Unlocks at chapter 3");
    EXPECT_EQ(data.Diamond(), diamonds);
    // A refused tap must leave the key absent, not merely store a zero under it.
    EXPECT_FALSE(store.HasKey(CollectionStore::GiftKey(0)));
    EXPECT_FALSE(Dialog<RewardDialog>().IsShown());
}

TEST_F(CollectDialogTest, TilesOpenTheReviewOfTheQuestionsReachedAndALockedTileNothing) {
    // Chapter 2, level 3, question 2.
    CollectDialog& dialog = Open(2, 3, 2);
    struct Case {
        int chapter;
        int rows;  // -1: the tile opens nothing
    };
    // A chapter has four levels of three questions, so finished chapter 1 shows 12 rows. Chapter 2
    // shows two full levels and two questions of level 3: 2 * 3 + 2 = 8. Chapters 3 and 12 lie
    // beyond the cursor and are locked.
    const Case cases[] = {{1, 12}, {2, 8}, {3, -1}, {12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        // Events of the previous pass are dropped, so the count checked below belongs to this
        // tile's tap alone.
        collected.payloads.clear();
        CollectItem* tile = dialog.Tile(c.chapter);
        ASSERT_NE(tile, nullptr);
        Tap(tile->BtItem);
        Run(0.8f);
        CollectQuestionPanel* review = Review();
        if (c.rows < 0) {
            EXPECT_TRUE(collected.payloads.empty());
            EXPECT_EQ(review, nullptr);
            EXPECT_TRUE(tile->ImgLock->IsVisible());
            continue;
        }
        ASSERT_EQ(collected.payloads.size(), 1u);
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(review->TitleText->text, "Chapter " + std::to_string(c.chapter));
        EXPECT_EQ(review->ShownCount(), c.rows);
        EXPECT_FALSE(review->TextEmpty->GetNode()->IsVisible());
        Tap(review->BtClose);
        Run(0.5f);
        EXPECT_EQ(Review(), nullptr);
        EXPECT_TRUE(dialog.IsShown());
    }
}

TEST_F(CollectDialogTest, AReviewRowShowsTheQuestionItsAnswersAndItsVerse) {
    Open(2);
    Tap(Dialog<CollectDialog>().Tile(1)->BtItem);
    Run(0.8f);
    CollectQuestionPanel* review = Review();
    ASSERT_NE(review, nullptr);
    const LevelItem* first = data.GetLevelData(1, 1, 1);
    ASSERT_NE(first, nullptr);
    const CollectQuestionItem& row = *review->items.at(0);
    EXPECT_EQ(row.LevelText->text, "1_1");
    EXPECT_EQ(row.QuestionText->text, first->Tips);
    // The first entry of Answer is the right one. The remaining entries are the wrong answers,
    // which the row joins with "; " in their stored order.
    EXPECT_EQ(row.RightText->text, first->Answer.at(0));
    EXPECT_EQ(row.Verse->TextRef->text, first->Ref);
    EXPECT_FALSE(row.Verse->TextVerse->text.empty());
    EXPECT_EQ(row.WrongText->text,
              first->Answer.at(1) + "; " + first->Answer.at(2) + "; " + first->Answer.at(3));
    // The rows stack downwards without overlapping.
    const Node* a = review->items.at(0)->GetNode();
    const Node* b = review->items.at(1)->GetNode();
    // Positions are centres and y grows upwards, so the top edge of the second row may touch the
    // bottom edge of the first but not rise above it.
    EXPECT_LE(b->position.y + b->size.y / 2, a->position.y - a->size.y / 2);

    // A question with a picture shows it beside its text.
    for (int k = 0; k < 12; ++k) {
        // Turns a running index into a level and an order, both counted from 1. For example, k = 7
        // gives level 7 / 3 + 1 = 3 and order 7 % 3 + 1 = 2.
        const LevelItem* item = data.GetLevelData(1, k / 3 + 1, k % 3 + 1);
        ASSERT_NE(item, nullptr);
        const CollectQuestionItem& shown = *review->items.at(static_cast<size_t>(k));
        EXPECT_EQ(shown.QuestionImage->GetNode()->IsVisible(), !item->ImageTips.empty()) << k;
        EXPECT_EQ(shown.QuestionText->text, item->Tips);
    }
}

TEST_F(CollectDialogTest, TheStartOfAChapterHasNothingToReviewYet) {
    // The default order 0 means that no question has been reached. The current chapter's tile
    // still opens the review, which then shows its empty text instead of rows.
    CollectDialog& dialog = Open(1);
    Tap(dialog.Tile(1)->BtItem);
    Run(0.8f);
    CollectQuestionPanel* review = Review();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->ShownCount(), 0);
    EXPECT_TRUE(review->TextEmpty->GetNode()->IsVisible());
}

TEST_F(CollectDialogTest, TheDialogHoldsPlayWhileItAndItsReviewShow) {
    CollectDialog& dialog = Open(2, 2, 1);
    // The size is asserted first because the next line reads element 0. An argument of 1 asks for
    // a pause and 0 for play to go on.
    ASSERT_EQ(pauses.payloads.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(pauses.payloads[0].at(0)), 1);
    Tap(dialog.Tile(1)->BtItem);
    Run(0.8f);
    ASSERT_NE(Review(), nullptr);
    Tap(Review()->BtClose);
    Run(0.5f);
    EXPECT_TRUE(dialog.HoldsPlay()) << "the review's close does not resume play under the grid";
    Tap(dialog.BtClose);
    Run(0.5f);
    EXPECT_FALSE(dialog.IsShown());
    // The last event is the one that counts, since the review in between may have raised events of
    // its own.
    EXPECT_EQ(std::any_cast<int>(pauses.payloads.back().at(0)), 0);
}

}  // namespace
}  // namespace manna
