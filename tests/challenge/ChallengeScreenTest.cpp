// The Challenge played on a headless engine: the dialog of the home screen, a round from its
// Play button to the result, the clock against the round's closing time, hearts, prompts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/KeyEvent.h"
#include "engine/Text.h"
#include "game/challenge/ChallengeDialog.h"
#include "game/challenge/ChallengeFeature.h"
#include "game/challenge/ChallengeMainManager.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeResultDialog.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/GameHead.h"
#include "game/play/PlayFeature.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

// From the Play tap: the 5 s lead-in and the answers popping in.
constexpr float kLeadIn = ChallengeMainManager::kLeadInSeconds + 0.1f;
// A tap's reveal, then the right answer shown after a miss, then the next question in.
constexpr float kAfterRight = AnswerItem::kRevealTotal + 1.0f;
constexpr float kAfterWrong = AnswerItem::kRevealTotal + 1.2f + 1.0f;

// Fixture for playing the Challenge through its real dialogs and game scene. Taps and Run drive
// the screen, while keys shows what the game has stored, which is also what the result dialog
// reads.
class ChallengeScreenTest : public gametest::GameWorld {
protected:
    ChallengeScreenTest() {
        // The layout components have to be registered before the game scene is built from its
        // layout.
        PlayFeature::RegisterLayoutComponents();
        engine.Scenes().Register(ChallengeMainManager::kSceneName, [](std::string& error) {
            return ChallengeMainManager::Build(error);
        });
        // A bare home scene is enough: the tests only check that the game goes there after the
        // result.
        engine.Scenes().Register(ChallengeManager::kHomeScene, [](std::string&) {
            auto root = std::make_unique<Node>(ChallengeManager::kHomeScene);
            root->Add<ScreenContext>();
            return root;
        });
        clock.Set({2026, 12, 21, 8, 10, 0});  // a Monday, first round open
        data.SetDiamond(500);
    }

    ChallengeDialog& OpenDialog() {
        Load("Plain");
        ChallengeDialog& dialog = Dialog<ChallengeDialog>();
        dialog.Show(false);
        Run(0.5f);
        return dialog;
    }
    // Plays the first round from the dialog: the game's clock runs afterwards.
    void StartFirstRound() {
        // ASSERT_EQ needs a function that returns void. If the scene didn't change, only this
        // helper stops, and the test goes on.
        ChallengeDialog& dialog = OpenDialog();
        Tap(dialog.PlayButton1);
        Run(0.1f);
        ASSERT_EQ(engine.Scenes().CurrentName(), ChallengeMainManager::kSceneName);
        Run(kLeadIn);
    }
    ChallengeMainManager& Screen() { return *Part<ChallengeMainManager>(); }
    // Taps the first visible answer of the wanted kind and returns at once, since one question
    // takes one answer. Hidden answer items stay in the list and have to be skipped.
    void Answer(bool right) {
        for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
            if (item->GetNode()->IsActiveInHierarchy() && item->IsRight() == right) {
                Tap(item->BtSelf);
                return;
            }
        }
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " answer shown";
    }
    bool ResultShown() {
        // Looking for the dialog may create it, but a newly created one isn't shown, so asking
        // early does no harm to the test.
        auto* result = CoreDialogs::FindOrCreate<ChallengeResultDialog>(Scene());
        return result && result->IsShown();
    }

    ChallengeManager manager{store, clock, random, nullptr};
    ChallengeStore& keys = manager.Keys();
};

TEST_F(ChallengeScreenTest, ARoundFromTheDialogScoresRightAnswersAndSpendsHeartsOnWrongOnes) {
    StartFirstRound();
    // The stored score goes from -1, not played, to 0 as soon as the game starts. Leaving in the
    // middle therefore uses the round up.
    EXPECT_EQ(keys.CurrentFirst(), 0) << "the round counts as played from the start";
    EXPECT_EQ(manager.Mode, ChallengeMode::First);
    EXPECT_EQ(Screen().TextTime->text, "03:00");
    Answer(true);
    Run(kAfterRight);
    Answer(true);
    Run(kAfterRight);
    Answer(false);
    Run(kAfterWrong);
    // Two right answers at 5 points each. The miss takes one of the three hearts and no points.
    EXPECT_EQ(keys.CurrentFirst(), 10);
    EXPECT_EQ(keys.CurrentScore(), 10);
    EXPECT_EQ(keys.CurrentRight(), 2);
    EXPECT_EQ(keys.CurrentWrong(), 1);
    EXPECT_EQ(keys.CurrentHeart(), 2);
    EXPECT_EQ(Screen().TextScore->text, "score:10");
    EXPECT_EQ(Screen().TextHeart->text, "2");
    // The first question has index 1, and three answers of either kind move it to 4.
    EXPECT_EQ(manager.QuesIndex, 4);
    EXPECT_FALSE(ResultShown());

    // Back ends the game; the result reads the stored counters, OK goes home.
    Tap(Part<GameHead>()->BtSetting);
    Run(0.6f);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(manager.Mode, ChallengeMode::None);
    auto& result = Dialog<ChallengeResultDialog>();
    EXPECT_EQ(result.TextScore->text, "SCORE: 10");
    EXPECT_EQ(result.TextRight->text, "CORRENT: 2");
    EXPECT_EQ(result.TextWrong->text, "WRONG: 1");
    // 10 points are last of the day: the place the day ranking gives is an estimate.
    EXPECT_TRUE(result.TextRank->GetNode()->IsActiveSelf());
    // The plus sign after the number marks an estimated place. A place inside the list would have
    // none.
    EXPECT_THAT(result.TextRank->text, ::testing::MatchesRegex("RANK: [0-9]+\\+"));
    EXPECT_TRUE(keys.DayRankFirstFlag()) << "the day tab will show the same ranking";
    // Leaving through OK goes back to the home scene and sets ChallengeToStart. The single
    // interstitial checked below is the only one of the whole round.
    Tap(result.BtConfirm);
    Run(0.1f);
    EXPECT_EQ(engine.Scenes().CurrentName(), ChallengeManager::kHomeScene);
    EXPECT_TRUE(manager.ChallengeToStart);
    EXPECT_THAT(ads.interstitials, ::testing::ElementsAre("challenge"));
}

TEST_F(ChallengeScreenTest, TheClockStopsAtTheRoundsClosingTime) {
    clock.Set({2026, 12, 21, 11, 28, 0});
    ChallengeDialog& dialog = OpenDialog();
    // 100 s before 11:30 once the lead-in is over.
    clock.Set({2026, 12, 21, 11, 28, 15});
    Tap(dialog.PlayButton1);
    Run(kLeadIn);
    EXPECT_EQ(Screen().TextTime->text, "01:40");
    // With the 0.1 s beyond the lead-in, 99.1 of the 100 s are over here, and after the next 1.2 s
    // it is 100.3.
    Run(99.0f);
    EXPECT_FALSE(ResultShown());
    Run(1.2f);
    EXPECT_TRUE(ResultShown()) << "time is up at 11:30";
    EXPECT_EQ(Screen().TextTime->text, "00:00");
}

TEST_F(ChallengeScreenTest, AWrongAnswerOnTheLastHeartEndsTheGameAfterItsReveal) {
    keys.SetCurrentHeart(1);
    StartFirstRound();
    Answer(false);
    // Falls within the 1.2 s in which the right answer is shown after a miss. The heart is already
    // gone, but the game must not be over yet.
    Run(AnswerItem::kRevealTotal + 0.5f);
    EXPECT_FALSE(ResultShown()) << "the right answer shows first";
    EXPECT_EQ(Screen().TextHeart->text, "0");
    Run(1.5f);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(keys.CurrentHeart(), 0);
}

TEST_F(ChallengeScreenTest, AnswersDuringTheLeadInAreIgnored) {
    ChallengeDialog& dialog = OpenDialog();
    Tap(dialog.PlayButton1);
    // Three seconds and the one after the tap stay within the 5 s lead-in, so the answer isn't
    // merely late in being counted.
    Run(3.0f);
    Answer(true);
    Run(1.0f);
    EXPECT_EQ(keys.CurrentRight(), 0);
    // Still the first question: the early tap was dropped and not kept for later.
    EXPECT_EQ(manager.QuesIndex, 1);
}

TEST_F(ChallengeScreenTest, PromptsAreFreeTwiceADayThenCostDiamondsAndTwoAGame) {
    StartFirstRound();
    ChallengeMainManager& screen = Screen();
    EXPECT_EQ(screen.TextPrompt->text, "2/2");
    Tap(screen.BtnPrompt);
    Run(kAfterRight);
    // Two counters go down: the free prompts of the day, PromptFree, and the prompts left in this
    // game, PromptCount. Both started at 2.
    EXPECT_EQ(keys.PromptFree(), 1);
    EXPECT_EQ(keys.CurrentScore(), 5) << "a prompt scores like a right answer";
    // Uses up the last free prompt by hand, so the next one has to be paid for while the game
    // still allows one.
    keys.SetPromptFree(0);
    data.SetDiamond(100);
    Tap(screen.BtnPrompt);
    Run(kAfterRight);
    EXPECT_EQ(data.Diamond(), 100) << "too few diamonds: refused";
    // A refused prompt must cost nothing, neither diamonds nor one of the game's two prompts.
    EXPECT_EQ(keys.PromptCount(), 1);
    EXPECT_EQ(keys.CurrentScore(), 5);
    data.SetDiamond(500);
    Tap(screen.BtnPrompt);
    Run(kAfterRight);
    // A paid prompt costs 150: 500 - 150 = 350. That is also why 100 wasn't enough above.
    EXPECT_EQ(data.Diamond(), 350);
    EXPECT_EQ(keys.PromptCount(), 0);
    EXPECT_EQ(keys.CurrentScore(), 10);
    EXPECT_FALSE(screen.BtnPrompt->interactable) << "no third prompt in a game";
    // The key must keep to the same limit as the disabled button, although it doesn't go through a
    // tap.
    engine.Key(KeyEvent{Key::P, false, false, false});
    Run(kAfterRight);
    EXPECT_EQ(data.Diamond(), 350);
}

TEST_F(ChallengeScreenTest, NumberKeysAnswerAndPUsesAPrompt) {
    StartFirstRound();
    std::vector<AnswerItem*> shown = Part<AnswerBoard>()->ShownInScreenOrder();
    auto right =
        std::find_if(shown.begin(), shown.end(), [](AnswerItem* i) { return i->IsRight(); });
    // Stops the test before the position is used. With no right answer found, the key computed
    // from it would be meaningless.
    ASSERT_NE(right, shown.end());
    // Key 1 belongs to the first answer in screen order, so a right answer at position 2 of the
    // list needs key 3.
    engine.Key(
        KeyEvent{DigitKey(1 + static_cast<int>(right - shown.begin())), false, false, false});
    Run(kAfterRight);
    EXPECT_EQ(keys.CurrentRight(), 1);
    engine.Key(KeyEvent{Key::P, false, false, false});
    Run(kAfterRight);
    EXPECT_EQ(keys.PromptFree(), 1);
    EXPECT_EQ(keys.CurrentRight(), 2);
}

TEST_F(ChallengeScreenTest, TheDialogCountsDownToARoundAndOffersNoPlayOnSunday) {
    clock.Set({2026, 12, 21, 7, 30, 0});
    ChallengeDialog& dialog = OpenDialog();
    EXPECT_EQ(dialog.RemainText1->text, "30:00");
    EXPECT_FALSE(dialog.PlayButton1->GetNode()->IsActiveSelf());
    Run(1.0f);
    EXPECT_EQ(dialog.RemainText1->text, "29:59");
    // Together with the second before, this passes 8:00, and the open dialog has to change from
    // the countdown to the Play button without being reopened.
    Run(30 * 60.0f);
    EXPECT_TRUE(dialog.PlayButton1->GetNode()->IsActiveSelf());
    EXPECT_EQ(dialog.RemainText1->text, "It's going on.");

    // Back from the background at 19:00:01: refreshed at once.
    clock.Set({2026, 12, 21, 19, 0, 1});
    // No frame is run between the event and the check, so the event itself must refresh the text.
    // From 19:00:01 to the second round at 20:00 it is 59:59.
    EnumEventSystem::SendEvent(EnumEvent::PlayPause);
    EXPECT_EQ(dialog.RemainText2->text, "59:59");

    // Left open into Sunday: the reset runs, no round is offered.
    keys.SetCurrentHeart(5);
    clock.Set({2026, 12, 27, 10, 0, 0});
    Run(0.1f);
    EXPECT_EQ(keys.CurrentHeart(), 3);
    EXPECT_EQ(dialog.HeartText->text, "X3");
    for (Button* play : {dialog.PlayButton1, dialog.PlayButton2}) {
        EXPECT_FALSE(play->GetNode()->IsActiveSelf());
    }
    EXPECT_TRUE(dialog.SoonButton1->GetNode()->IsActiveSelf());
    EXPECT_TRUE(dialog.SoonButton2->GetNode()->IsActiveSelf());
}

TEST_F(ChallengeScreenTest, AVideoAddsAHeartOnlyWhenWatched) {
    ChallengeDialog& dialog = OpenDialog();
    Tap(dialog.BtMore);
    // A closed video and a failed one add nothing, and neither may block the next request.
    ads.Close();
    Tap(dialog.BtMore);
    ads.Fail();
    EXPECT_EQ(keys.CurrentHeart(), 3);
    Tap(dialog.BtMore);
    ads.Pay();
    Tap(dialog.BtMore);
    // The second watched video adds a heart too, so the hearts can go above the daily three: 3 + 2
    // = 5.
    ads.Pay();
    Run(1.0f);
    EXPECT_EQ(keys.CurrentHeart(), 5);
    EXPECT_EQ(dialog.HeartText->text, "X5");
}

TEST_F(ChallengeScreenTest, NoHeartsOrAPlayedRoundStartNoGame) {
    keys.SetCurrentHeart(0);
    ChallengeDialog& dialog = OpenDialog();
    Tap(dialog.PlayButton1);
    Run(0.1f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Plain");
    // The refused start must not use the round up, so it still counts as not played.
    EXPECT_EQ(keys.CurrentFirst(), -1);
    keys.SetCurrentHeart(3);
    keys.SetCurrentFirst(15);
    // Gives the open dialog time for its own refresh, which is where the button learns that the
    // round has been played.
    Run(1.0f);
    EXPECT_FALSE(dialog.PlayButton1->interactable);
    // A disabled button ignores taps, so the handler is called directly to show that it checks the
    // played round itself.
    dialog.OnClickPlay1();
    Run(0.1f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Plain");
}

}  // namespace
}  // namespace manna
