// The chapter screen as a whole: what dialogs over it do to the countdown, and where a
// chapter ends.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/Button.h"
#include "game/core/RewardDialog.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/ChapterRewardDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/MainManager.h"
#include "game/play/PropButtons.h"
#include "game/play/RecoveryDialog.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"
#include "game/settings/SettingDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Runs the whole "Main" screen, with dialogs, countdown and answer board working together. Tests
// reach the parts through the scene and drive them by taps, events and fake ads, with time moving
// only as far as Run takes it.
class ChapterFlowTest : public PlayWorld {
protected:
    // Chapter 2 (no tutorial), the countdown running.
    void Play(int chapter, int level) {
        SetCursor(chapter, level);
        Load("Main");
        Run(1.5f);
        // A failed ASSERT leaves this helper but not the test that called it, so the steps after
        // Play still run.
        ASSERT_TRUE(Timer().IsCounting());
    }
    TimeCount& Timer() { return *Part<TimeCount>(); }
    // Goes by visibility in the scene and returns null if no such answer is on show; the callers
    // use the result unchecked.
    AnswerItem* Answer(bool right) {
        for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
            if (item->GetNode()->IsVisible() && item->IsRight() == right) {
                return item;
            }
        }
        return nullptr;
    }
    // A dialog that has not been created yet counts as not shown, so a null from Part can be
    // passed straight in.
    bool Shown(DialogBase* dialog) { return dialog && dialog->IsShown(); }
};

TEST_F(ChapterFlowTest, APauseMenuClosedDuringTheRevealNeverReopensTheAnsweredQuestion) {
    for (bool themes : {false, true}) {
        SCOPED_TRACE(themes ? "themes" : "pause menu");
        Play(2, 1);
        // The event checks below then see this round alone and not what the previous round
        // recorded.
        journal.Clear();
        // A countdown wrongly restarted by closing the dialog would run out during the run below,
        // which lasts more than 0.5 s, and would log the answered question as wrong.
        Timer().LeftTime = 0.4f;  // the end of the time is near
        Tap(Answer(true)->BtSelf);
        if (themes) {
            ThemeDialog& dialog = Dialog<ThemeDialog>();
            dialog.InitThemeDialogShow();
            Run(0.3f);
            Tap(dialog.BtClose);
        } else {
            SettingDialog& menu = Dialog<SettingDialog>();
            menu.Show(SettingPlace::Chapter);
            Run(0.3f);
            Tap(menu.BtResume);
        }
        EXPECT_FALSE(Timer().IsCounting()) << "the answered question stays answered";
        Run(AnswerItem::kRevealTotal + 0.5f);
        EXPECT_EQ(Part<MainManager>()->m_nOrder, 2);
        EXPECT_THAT(Events(), Contains("level:word:2_1_1:right"));
        EXPECT_THAT(Events(), Not(Contains("level:word:2_1_1:wrong"))) << "no time-out after it";
        EXPECT_FALSE(Shown(Part<FailDialog>()));
        EXPECT_FALSE(Shown(Part<RecoveryDialog>()));
    }
}

TEST_F(ChapterFlowTest, TheFreeDiamondRewardHoldsTheCountdownUntilItIsCollected) {
    // The bar's video asked for while the next question pops in: play pauses during the
    // entrance, and the reward dialog holds it on until collected.
    Play(2, 1);
    data.SetIsShowVideoDialog(true);
    Part<MainManager>()->Replay();
    Part<PropButtons>()->OnClickBtAd();
    ads.Pay();
    RewardDialog& reward = Dialog<RewardDialog>();
    ASSERT_TRUE(reward.IsShown());
    Run(40.0f);
    // After 40 seconds the question still has its full time, so the countdown has not taken a
    // single step since the entrance.
    EXPECT_FLOAT_EQ(Timer().LeftTime, data.Deadline) << "no time-out behind the reward";
    EXPECT_FALSE(Shown(Part<FailDialog>()));
    reward.OnClickBtClose();
    Run(1.5f);
    EXPECT_FALSE(reward.IsShown());
    EXPECT_TRUE(Timer().IsCounting());
    EXPECT_LT(Timer().LeftTime, data.Deadline);
}

TEST_F(ChapterFlowTest, APauseDuringTheEntranceHoldsTheNewQuestionUntilTheResume) {
    Play(2, 1);
    Timer().Show(0.25f);
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, 1);
    Run(2.0f);
    // Running and paused are separate states: the entrance ends and sets the flag although the
    // pause still keeps LeftTime from falling.
    EXPECT_TRUE(Timer().m_bRunning) << "the entrance is over";
    EXPECT_FLOAT_EQ(Timer().LeftTime, data.Deadline);
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, 0);
    Run(1.0f);
    EXPECT_LT(Timer().LeftTime, data.Deadline);
}

TEST_F(ChapterFlowTest, AChapterEndsAtItsLastLevelWhateverTheCountOfPieces) {
    struct Case {
        int level;
        int piecesBefore;  // off by skipped levels
        bool chapterReward;
    };
    // The level alone decides. Level 4 leads to the chapter reward even after 1 piece, while level
    // 2 after 7 pieces gets the ordinary recap. The count still grows by one in each case.
    for (Case c : {Case{4, 1, true}, Case{4, 3, true}, Case{3, 3, false}, Case{2, 7, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " after " +
                     std::to_string(c.piecesBefore) + " pieces");
        Play(2, c.level);
        // Set after Play, so the count is in place just before FinishLevel adds to it.
        data.SetPicPieces(c.piecesBefore);
        Part<MainManager>()->FinishLevel();
        EXPECT_EQ(Shown(Part<ChapterRewardDialog>()), c.chapterReward);
        EXPECT_EQ(Shown(Part<LevelCompleteDialog>()), !c.chapterReward);
        EXPECT_EQ(data.PicPieces(), c.piecesBefore + 1);
    }
}

TEST_F(ChapterFlowTest, SkippingAChaptersLastLevelPaysTheChapterRewardThenPlaysTheNextChapter) {
    Play(2, 4);
    data.SetPicPieces(5);
    data.SetDiamond(100);
    FailDialog* fail = Part<MainManager>()->GetFailDialog();
    fail->Show(FailDialog::kFormSkip);
    Run(1.0f);
    Tap(fail->BtSkip);
    ads.Pay();
    EXPECT_FALSE(fail->IsShown());
    ChapterRewardDialog* reward = Part<ChapterRewardDialog>();
    ASSERT_TRUE(Shown(reward));
    // The cursor has moved from 2-4 to 3-1 while the reward is still open, so leaving at this
    // point would not lose the progress.
    EXPECT_EQ(data.CurrentChapter(), 3);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.PicPieces(), 5) << "a skip adds no piece";
    Run(1.5f);
    Tap(reward->BtNo);
    Run(2.0f);
    // 100 diamonds plus the plain reward of 20.
    EXPECT_EQ(data.Diamond(), 120);
    EXPECT_FALSE(Shown(Part<LevelCompleteDialog>())) << "no recap of a level not played";
    EXPECT_EQ(engine.Scenes().CurrentName(), "Main");
    EXPECT_NE(Part<ChapterRewardDialog>(), reward) << "the next chapter's screen";

    // A skip inside the chapter moves on to its next level without a reward.
    Play(2, 2);
    // Play has loaded the screen again, so the earlier pointer belongs to the old one and the
    // dialog must be fetched anew.
    fail = Part<MainManager>()->GetFailDialog();
    fail->Show(FailDialog::kFormSkip);
    Run(1.0f);
    Tap(fail->BtSkip);
    ads.Pay();
    EXPECT_FALSE(Shown(Part<ChapterRewardDialog>()));
    EXPECT_EQ(data.CurrentLevel(), 3);
    // No time has run since the skip, so the reload is still pending; after the run above the new
    // scene was already the current one.
    EXPECT_EQ(engine.Scenes().PendingName(), "Main");
}

}  // namespace
}  // namespace manna::playtest
