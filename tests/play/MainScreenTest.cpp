// The play screen itself: the desktop keys and what a fresh visit starts from.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "game/core/VerseRow.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/FailDialog.h"
#include "game/play/MainManager.h"
#include "game/play/QuestionBoard.h"
#include "game/play/TimeCount.h"
#include "game/settings/SettingDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

// Loads the real "Main" scene and sends key events through the engine, so the keys take the same
// way to the boards and dialogs as in play. The outcome is read from the stored progress, the prop
// stock and the state of the dialogs. One test uses no keys and compares the bounds of the
// reference line with the parts around it. Tests let simulated time pass after loading or opening
// something, so that entrances and reveals are over before the next step.
class MainScreenTest : public PlayWorld {
protected:
    void Press(Key key) { engine.Key(KeyEvent{key, false, false, false}); }
    // The shown answer buttons from the top of the screen.
    std::vector<AnswerItem*> TopDown() {
        std::vector<AnswerItem*> shown;
        for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
            if (item->GetNode()->IsVisible()) {
                shown.push_back(item);
            }
        }
        // Canvas y grows upwards, so the largest y comes first. The sort is needed because the
        // number keys follow the screen, whatever the order of the list.
        std::sort(shown.begin(), shown.end(), [](AnswerItem* a, AnswerItem* b) {
            return a->GetNode()->CanvasPosition().y > b->GetNode()->CanvasPosition().y;
        });
        return shown;
    }
};

TEST_F(MainScreenTest, NumberKeysAnswerInScreenOrderAndHAndDUseTheProps) {
    Load("Main");
    Run(1.0f);
    std::vector<AnswerItem*> shown = TopDown();
    ASSERT_EQ(shown.size(), 4u);
    // The position is taken before any answer is removed, and that same number is pressed after D,
    // so deleting an answer must not renumber the others.
    auto right =
        std::find_if(shown.begin(), shown.end(), [](AnswerItem* i) { return i->IsRight(); });
    data.SetPropDeleteAnswer(1);
    Press(Key::D);
    EXPECT_EQ(data.PropDeleteAnswer(), 0);
    // Positions count from 0 and keys from 1, so the second answer from the top is key 2.
    Press(DigitKey(1 + static_cast<int>(right - shown.begin())));
    Run(AnswerItem::kRevealTotal + 0.1f);
    // The stored order is the last question answered, while m_nOrder is the one now on screen, so
    // it runs one ahead.
    EXPECT_EQ(data.CurrentOrder(), 1) << "the right answer was given";
    EXPECT_EQ(Part<MainManager>()->m_nOrder, 2);

    data.SetPropHint(1);
    Run(1.0f);
    Press(Key::H);
    EXPECT_EQ(data.PropHint(), 0);
    // No number key was pressed this time: the hint alone answers the question, and the screen
    // moves on to question 3.
    Run(AnswerItem::kRevealTotal + 0.1f);
    EXPECT_EQ(Part<MainManager>()->m_nOrder, 3);
}

TEST_F(MainScreenTest, KeysDoNothingUnderADialog) {
    Load("Main");
    Run(1.0f);
    FailDialog* fail = Part<MainManager>()->GetFailDialog();
    ASSERT_NE(fail, nullptr);
    fail->Show(1);
    for (Key key : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4}) {
        Press(key);
    }
    // Answer buttons that can still be pressed show that no key got through to the board below.
    for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
        EXPECT_TRUE(item->BtSelf->interactable);
    }
}

TEST_F(MainScreenTest, EscapeClosesTheTopDialogWhenItCanAndOtherwiseOpensThePauseMenu) {
    Load("Main");
    Run(1.0f);
    Press(Key::Escape);
    SettingDialog* menu = Part<SettingDialog>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShown());
    // Lets the menu finish opening before the second Escape has to close it.
    Run(1.0f);
    Press(Key::Escape);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(Part<TimeCount>()->IsCounting());

    // The fail dialog has no close: Back leaves it, and opens no pause menu over it.
    FailDialog* fail = Part<MainManager>()->GetFailDialog();
    fail->Show(1);
    Run(1.0f);
    Press(Key::Escape);
    EXPECT_TRUE(fail->IsShown());
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(MainScreenTest, AVisitStartsAtQuestionOneWithoutALeftoverChapterEnd) {
    // A skipped fourth level moves into the next chapter and leaves the flag set; the next
    // level-complete dialog must recap the level just played, not level 4 before it.
    data.SetCurrentOrder(2);
    // The stored order and the flag both hold leftovers here, and loading the scene must put the
    // visit back to question 1 and clear the flag.
    data.WillEnterNext = true;
    Load("Main");
    EXPECT_FALSE(data.WillEnterNext);
    EXPECT_EQ(Part<MainManager>()->m_nOrder, 1);
}

TEST_F(MainScreenTest, TheReferenceLineCoversNeitherTheQuestionNorTheAnswers) {
    // The comparisons are strict, so two boxes that only share an edge do not count as
    // overlapping.
    auto overlap = [](const Node::Bounds& a, const Node::Bounds& b) {
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    };
    data.SetGuideNormal(true);
    // A question without a picture and one with a picture, whose board sits lower.
    for (auto [level, order] : {std::pair{1, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE("question 1_" + std::to_string(level) + "_" + std::to_string(order));
        SetCursor(1, level);
        Load("Main");
        MainManager& screen = *Part<MainManager>();
        // Jumps straight to the wanted question, then draws it again through Show().
        screen.m_nOrder = order;
        screen.Show(false);
        Run(1.0f);
        QuestionBoard& board = *Part<QuestionBoard>();
        // Confirms that the two cases really differ: the picture is on for level 2 and off for
        // level 1.
        EXPECT_EQ(board.TipsImage->GetNode()->IsActiveSelf(), level == 2);
        board.ShowReference(screen.Answered());
        ASSERT_TRUE(board.RevealLine->ImgPill->GetNode()->IsVisible());
        Node::Bounds pill = board.RevealLine->ImgPill->GetNode()->CanvasBounds();
        Node::Bounds flag = board.RevealLine->BtReport->GetNode()->CanvasBounds();
        for (const Node* part :
             {board.ImgBack->GetNode(), board.ImgStates->GetNode(), Part<TimeCount>()->GetNode()}) {
            SCOPED_TRACE(part->Name());
            EXPECT_FALSE(overlap(pill, part->CanvasBounds()));
        }
        for (AnswerItem* item : TopDown()) {
            SCOPED_TRACE(item->m_sWord);
            EXPECT_FALSE(overlap(pill, item->GetNode()->CanvasBounds()));
            EXPECT_FALSE(overlap(flag, item->GetNode()->CanvasBounds()));
        }
    }
}

}  // namespace
}  // namespace manna::playtest
