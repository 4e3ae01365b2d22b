// The chapter tutorial (overlay steps, lifted elements, resume across visits) and the rate
// prompt of every tenth level.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/Node.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/BtProp.h"
#include "game/play/FailDialog.h"
#include "game/play/GuideManager.h"
#include "game/play/GuideRate.h"
#include "game/play/MainManager.h"
#include "game/play/NoPropDialog.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/RightDiamond.h"
#include "game/play/TimeCount.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

// Tests load the real play screen, drive it by taps and keys, and compare three things: the panel
// on screen, the step stored in the player data, and the draw order of the elements a step lifts.
// The stored step decides where a visit resumes, so a test can start midway by writing it before
// calling Visit.
class GuideTest : public PlayWorld {
protected:
    GuideTest() {
        PlayFeature::RegisterOpeners();
        // A new player: the tutorial is not finished.
        data.SetGuideNormal(false);
    }

    // The screen has started and the tutorial's first step is due.
    void Visit() {
        Load("Main");
        Run(0.7f);
    }
    // Needs a loaded screen that contains the guide, because the pointer is used without a check.
    GuideManager& Guide() { return *Part<GuideManager>(); }
    bool Shown(Node* node) { return node->IsVisible(); }
    // Returns the first active answer that is right or wrong as asked, or null when there is none.
    // Inactive entries of the list are passed over.
    AnswerItem* Answer(bool right) {
        for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
            if (item->GetNode()->IsActiveSelf() && item->IsRight() == right) {
                return item;
            }
        }
        return nullptr;
    }
    // The single step panel shown, 0 when none.
    int ShownStep() {
        // The order of the array gives the step number: index 0 is step 1, so the result is the
        // index plus one.
        Node* steps[] = {Guide().Step1, Guide().Step2, Guide().Step3, Guide().Step4,
                         Guide().Step5, Guide().Step6, Guide().Step7, Guide().Step8};
        int shown = 0;
        for (int i = 0; i < 8; ++i) {
            if (Shown(steps[i])) {
                // Two visible panels fail the test at this point, and the later one is returned.
                EXPECT_EQ(shown, 0) << "two step panels at once";
                shown = i + 1;
            }
        }
        return shown;
    }
};

TEST_F(GuideTest, FirstVisitWalksThroughTheAnsweringStepsAndStopsAtStepFive) {
    Visit();
    ASSERT_NE(Part<GuideManager>(), nullptr);
    EXPECT_TRUE(Part<MainManager>()->IsGuide);
    EXPECT_EQ(ShownStep(), 1);
    EXPECT_EQ(data.GuideNormalStep(), 1);
    EXPECT_FALSE(Shown(Part<PropButtons>()->BtPropHint->GetNode()))
        << "the hint waits for its own step";

    Node* board = Part<QuestionBoard>()->GetNode();
    Node* timer = Part<TimeCount>()->GetNode();
    // Draw order 20 means lifted. At rest the board has 1 and the timer 5. Step 2 lifts the board,
    // step 3 puts it back and lifts the timer, and step 4 returns both to rest.
    struct Lift {
        int step;
        int boardOrder;
        int timerOrder;
    };
    // A tap on the overlay completes the shown step; each step lifts what it talks about.
    for (Lift expect : {Lift{2, 20, 5}, Lift{3, 1, 20}, Lift{4, 1, 5}}) {
        Tap(Guide().BtBackground);
        SCOPED_TRACE(expect.step);
        EXPECT_EQ(ShownStep(), expect.step);
        EXPECT_EQ(data.GuideNormalStep(), expect.step);
        EXPECT_EQ(board->drawOrder, expect.boardOrder);
        EXPECT_EQ(timer->drawOrder, expect.timerOrder);
    }
    AnswerItem* right = Answer(true);
    AnswerItem* wrong = Answer(false);
    // At step 4 only the right answer is lifted. The wrong one keeps its normal order of 5 and so
    // stays under the overlay.
    EXPECT_EQ(right->GetNode()->drawOrder, 20);
    EXPECT_EQ(wrong->GetNode()->drawOrder, 5);
    EXPECT_TRUE(Shown(Guide().Hand));

    // Step 4 wants the answer: taps on the overlay, or on an answer under it, do nothing.
    Tap(Guide().BtBackground);
    Tap(wrong->BtSelf);
    // Waits out a full reveal, so that a wrong answer taken by mistake would have had the time to
    // open the fail dialog before the checks.
    Run(AnswerItem::kRevealTotal + 0.1f);
    EXPECT_EQ(ShownStep(), 4);
    EXPECT_EQ(data.GuideNormalStep(), 4);
    EXPECT_EQ(Part<MainManager>()->GetFailDialog()->IsShown(), false);

    // The keys reach only what the step lifts: the wrong answer's key does nothing, the right
    // one's answers, as a tap on it would.
    auto keyOf = [&](AnswerItem* item) {
        std::vector<AnswerItem*> order = Part<AnswerBoard>()->ShownInScreenOrder();
        auto at = std::find(order.begin(), order.end(), item);
        // Digit keys follow the order of the answers on screen: the first is Digit1 and the third,
        // at index 2, is Digit3. The item has to be among the shown answers.
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (at - order.begin()));
    };
    engine.Key(KeyEvent{keyOf(wrong), false, false, false});
    Run(AnswerItem::kRevealTotal + 0.1f);
    EXPECT_EQ(ShownStep(), 4);
    engine.Key(KeyEvent{keyOf(right), false, false, false});
    // No time passes between the key and these checks, so the overlay must close, step 5 be stored
    // and the answer drop back to 5 within the key press itself.
    EXPECT_FALSE(Shown(Guide().GetNode()));
    EXPECT_FALSE(Guide().IsNormalGuide);
    EXPECT_EQ(data.GuideNormalStep(), 5);
    EXPECT_EQ(right->GetNode()->drawOrder, 5);

    // Step 5 leads nowhere: the rest of the visit plays on a frozen countdown.
    Run(AnswerItem::kRevealTotal + 1.0f);
    EXPECT_EQ(Part<MainManager>()->m_nOrder, 2);
    // The second question has begun. Three more seconds must not change the time left, which also
    // has to equal the full time, so the clock never started for this question.
    float left = Part<TimeCount>()->LeftTime;
    Run(3.0f);
    EXPECT_EQ(Part<TimeCount>()->LeftTime, left);
    EXPECT_EQ(left, Part<TimeCount>()->FullTime);
    // The two flags part here: IsNormalGuide was cleared with the overlay, while IsGuide stays set
    // for the rest of the visit.
    EXPECT_TRUE(Part<MainManager>()->IsGuide);
    EXPECT_FALSE(Shown(Guide().GetNode()));
}

TEST_F(GuideTest, TheNextVisitTeachesTheHintForFreeAndFinishesTheTutorial) {
    struct Case {
        const char* name;
        int hints;
        int diamonds;
    };
    // The starting hint used already, and nothing to buy one with, costs nothing either.
    for (Case c : {Case{"one in stock", 1, 500}, Case{"none, diamonds", 0, 500},
                   Case{"none, no diamonds", 0, 0}}) {
        SCOPED_TRACE(c.name);
        // The previous round finished the tutorial, so the flag and the step are written again
        // before each load.
        data.SetGuideNormal(false);
        data.SetGuideNormalStep(5);
        data.SetPropHint(c.hints);
        data.SetDiamond(c.diamonds);
        // A banner can show: the hand stays above its strip.
        engine.Layouts().bottomInset = [] { return 100.0f; };
        Visit();
        // A stored step of 5 resumes at step 7, and the new step is saved at once.
        EXPECT_EQ(ShownStep(), 7);
        EXPECT_EQ(data.GuideNormalStep(), 7);

        // Step 7 needs no tap. Its wait, growth and fade run one after the other and then lead to
        // step 8, and the extra 0.1 s makes sure the change has happened.
        Run(GuideManager::kStep7Wait + GuideManager::kStep7Grow + GuideManager::kStep7Fade + 0.1f);
        EXPECT_EQ(ShownStep(), 8);
        EXPECT_EQ(data.GuideNormalStep(), 8);
        BtProp* hint = Part<PropButtons>()->BtPropHint;
        EXPECT_TRUE(Shown(hint->GetNode()));
        EXPECT_EQ(hint->GetNode()->drawOrder, 20);
        EXPECT_TRUE(Shown(Guide().Hand));
        EXPECT_LT(Guide().Hand->scale.x, 0) << "the hand points at the hint from the other side";
        EXPECT_GE(Guide().HandAnimation->GetNode()->CanvasBounds().bottom, -540.0f)
            << "the hand points down at the hint, above the banner";

        // One tap uses the hint, stores step 9, marks the tutorial as finished and lowers the
        // button from 20 to its usual 1.
        Tap(hint->BtSelf);
        EXPECT_EQ(data.GuideNormalStep(), 9);
        EXPECT_TRUE(data.GuideNormal());
        EXPECT_FALSE(Part<MainManager>()->IsGuide);
        EXPECT_FALSE(Shown(Guide().GetNode()));
        EXPECT_EQ(hint->GetNode()->drawOrder, 1);
        // The stock must end where it began, even at 0. With no hints and no diamonds the player
        // still has 0 hints afterwards, and only the reward for the right answer in diamonds.
        EXPECT_EQ(data.PropHint(), c.hints) << "the tutorial gave the hint it asked for";
        EXPECT_EQ(data.Diamond(), c.diamonds + RightDiamond::kRightDiamonds)
            << "only the right answer's pay";
        // The offer may not have been created at all, so a null pointer counts as not shown.
        NoPropDialog* offer = Part<MainManager>()->GetNoPropDialog();
        EXPECT_FALSE(offer && offer->IsShown());

        // The hint answered; the next question counts down again.
        Run(AnswerItem::kRevealTotal + 1.5f);
        EXPECT_EQ(Part<MainManager>()->m_nOrder, 2);
        // Unlike in the first visit, the countdown runs on the second question, because the
        // tutorial is over.
        EXPECT_LT(Part<TimeCount>()->LeftTime, Part<TimeCount>()->FullTime);
    }
}

TEST_F(GuideTest, EveryStepCanBeSkippedAndTheLevelPlaysOn) {
    enum class Way { Skip, Back };
    // Taps and stored step together lead to the expected step: from step 1, three taps reach step
    // 4. Steps 7 and 8 both start from a stored 5, and differ only in whether the step-7 animation
    // is waited out.
    struct Case {
        int stored;  // where the visit resumes: 0 at step 1, 5 at the hint
        int taps;    // overlay taps before skipping
        int step;    // the step shown then
        Way way;
    };
    for (Case c : {Case{0, 0, 1, Way::Skip}, Case{0, 1, 2, Way::Back}, Case{0, 2, 3, Way::Skip},
                   Case{0, 3, 4, Way::Back}, Case{0, 3, 4, Way::Skip}, Case{5, 0, 7, Way::Back},
                   Case{5, 0, 8, Way::Skip}}) {
        SCOPED_TRACE(testing::Message()
                     << "step " << c.step << (c.way == Way::Skip ? " skipped" : " backed out"));
        // Skipping marks the tutorial as finished, so every round has to make the player new
        // again.
        data.SetGuideNormal(false);
        data.SetGuideNormalStep(c.stored);
        data.SetPropHint(1);
        Visit();
        for (int i = 0; i < c.taps; ++i) {
            Tap(Guide().BtBackground);
        }
        if (c.step == 8) {
            Run(GuideManager::kStep7Wait + GuideManager::kStep7Grow + GuideManager::kStep7Fade +
                0.1f);
        }
        // Stops the test if the setup did not reach the intended step, since the checks below
        // would then describe another one.
        ASSERT_EQ(ShownStep(), c.step);
        if (c.way == Way::Skip) {
            Tap(Guide().BtSkip);
        } else {
            engine.Key(KeyEvent{Key::Escape, false, false, false});
        }
        EXPECT_FALSE(Shown(Guide().GetNode()));
        EXPECT_TRUE(data.GuideNormal());
        EXPECT_FALSE(Part<MainManager>()->IsGuide);
        EXPECT_FALSE(DialogBase::AnyShown(Scene())) << "Back closed the tip, no pause menu";
        // The step-7 flourish does not come back after a skip.
        Run(GuideManager::kStep7Wait + GuideManager::kStep7Grow + GuideManager::kStep7Fade);
        EXPECT_EQ(ShownStep(), 0);

        // Nothing stays lifted over the board, the hint is back, and the level plays on.
        EXPECT_EQ(Part<QuestionBoard>()->GetNode()->drawOrder, 1);
        EXPECT_EQ(Part<TimeCount>()->GetNode()->drawOrder, 5);
        EXPECT_TRUE(Shown(Part<PropButtons>()->BtPropHint->GetNode()));
        EXPECT_EQ(Part<PropButtons>()->BtPropHint->GetNode()->drawOrder, 1);
        EXPECT_TRUE(Part<TimeCount>()->IsCounting());
        AnswerItem* right = Answer(true);
        ASSERT_NE(right, nullptr);
        // A skip at step 4 happens while this answer is lifted, so its return to 5 matters most in
        // those rounds.
        EXPECT_EQ(right->GetNode()->drawOrder, 5);
        Tap(right->BtSelf);
        Run(AnswerItem::kRevealTotal + 0.1f);
        // The visit started with no question answered, so one accepted answer makes the count 1.
        EXPECT_EQ(data.CurrentOrder(), 1) << "the answer was taken";
    }
}

TEST_F(GuideTest, OnlyANewPlayerInChapterOneSeesIt) {
    struct Case {
        const char* name;
        int chapter;
        bool finished;
        int storedStep;
    };
    // Each row keeps the tutorial away for one reason alone: the chapter, the finished flag, or a
    // stored step of 9 while the flag is still unset.
    for (Case c : {Case{"chapter 2", 2, false, 0}, Case{"finished", 1, true, 0},
                   Case{"past the hint", 1, false, 9}}) {
        SCOPED_TRACE(c.name);
        SetCursor(c.chapter, 1);
        data.SetGuideNormal(c.finished);
        data.SetGuideNormalStep(c.storedStep);
        Visit();
        EXPECT_FALSE(Shown(Guide().GetNode()));
        // A visit without the tutorial must leave the stored step untouched.
        EXPECT_EQ(data.GuideNormalStep(), c.storedStep);
        EXPECT_TRUE(Shown(Part<PropButtons>()->BtPropHint->GetNode()));
    }
}

TEST_F(GuideTest, RatePromptComesAtTheStartOfEveryTenthLevelUntilRated) {
    struct Case {
        int chapter;
        int level;  // display level = (chapter - 1) * 4 + level
        int answered;
        int rated;
        bool shown;
    };
    // The fixture starts as a new player, so the tutorial is marked as finished to leave the
    // prompt alone on the screen.
    data.SetGuideNormal(true);
    // Chapter 3 level 2 is display level 2 * 4 + 2 = 10 and chapter 5 level 4 is 4 * 4 + 4 = 20,
    // so both show the prompt. Chapter 3 level 1 is 9 and does not. The last two rows are level 10
    // again, with one question answered and with the game already rated.
    for (Case c : {Case{3, 2, 0, 0, true}, Case{5, 4, 0, 0, true}, Case{3, 1, 0, 0, false},
                   Case{3, 2, 1, 0, false}, Case{3, 2, 0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.chapter << "_" << c.level << " answered " << c.answered
                                        << " rated " << c.rated);
        SetCursor(c.chapter, c.level);
        data.SetCurrentOrder(c.answered);
        data.SetGuideRateGame(c.rated);
        Load("Main");
        Run(1.0f);
        GuideRate* rate = Part<GuideRate>();
        // The prompt may be absent from the screen, and null then counts as not shown.
        EXPECT_EQ(rate && rate->IsShown(), c.shown);
        if (c.shown) {
            Run(1.0f);  // the entrance
            EXPECT_FALSE(Part<TimeCount>()->IsCounting()) << "the prompt holds the countdown";
            Tap(rate->BtLater);
            EXPECT_FALSE(rate->IsShown());
            // Putting the prompt off has to release the countdown at once, without another frame.
            EXPECT_TRUE(Part<TimeCount>()->IsCounting());
        }
    }
}

TEST_F(GuideTest, FewStarsAskForFeedbackAndManyGoToTheStore) {
    Load("Main");
    GuideRate& rate = Dialog<GuideRate>();
    rate.Show();
    Run(1.0f);
    // Counts the lit stars by their sprite, so it tests what the player sees and not the number
    // held in m_starCount.
    auto lit = [&rate] {
        int n = 0;
        for (Image* star : rate.StarImages) {
            n += star->sprite == rate.StarLight ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(lit(), 5);

    // Index 2 is the third star, so indexes 0 to 2 stay lit and index 3 is the first dark one.
    Tap(rate.StarImages[2]->GetNode()->Get<Button>());
    EXPECT_EQ(rate.m_starCount, 3);
    EXPECT_EQ(lit(), 3);
    EXPECT_EQ(rate.StarImages[3]->sprite, rate.StarDark);
    Tap(rate.BtRate);
    ASSERT_EQ(OpenedUrls().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the mail link open.
    EXPECT_EQ(OpenedUrls()[0].rfind("mailto:support@manna.example?subject=PLAYER_FEEDBACK", 0), 0u)
        << OpenedUrls()[0];
    EXPECT_TRUE(rate.IsShown());
    // Asking for feedback does not count as a rating: the prompt stays open and the stored flag
    // stays 0, so the player can still change the stars.
    EXPECT_EQ(store.GetInt("currentisratedgame", 0), 0);

    // The fourth star is already enough for the store. This press closes the prompt and stores the
    // flag that ends later prompts.
    Tap(rate.StarImages[3]->GetNode()->Get<Button>());
    Tap(rate.BtRate);
    ASSERT_EQ(OpenedUrls().size(), 2u);
    EXPECT_EQ(OpenedUrls()[1],
              "https://play.google.com/store/apps/details?id=app.manna.bibletrivia");
    EXPECT_FALSE(rate.IsShown());
    EXPECT_EQ(store.GetInt("currentisratedgame", 0), 1);
    std::vector<std::string> events = Events();
    // Both presses of the rate button are logged, whichever link they opened.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level:click:rate_open"), 2);

    // Closing resets the stars for the next opening.
    rate.Show();
    Run(1.0f);
    Tap(rate.StarImages[0]->GetNode()->Get<Button>());
    Tap(rate.BtClose);
    // One star was lit before closing. All five must be lit again right after the close, without
    // waiting for the next Show.
    EXPECT_EQ(lit(), 5);
}

}  // namespace
}  // namespace manna::playtest
