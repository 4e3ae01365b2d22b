/*
 * Plays the infinite mode as a player would, with taps, keys and simulated time, and checks score,
 * time bar, lives, drops and the panels that end a game. StartGame opens a fresh game; an answer
 * changes the score and the bar, and the scene takes the next one only after a short wait, which
 * the tests pass with Run. An empty bar costs a life, and losing the last one leads to the
 * extra-life offer or straight to the final panel. Tests often set the bar, stock or diamonds by
 * hand just before an action so that the expected result is plain arithmetic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfiniteWorld.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/ExtraTime.h"
#include "game/core/HomeEntries.h"
#include "game/infinite/InfiniteAccountPanel.h"
#include "game/infinite/InfiniteAddLifePanel.h"
#include "game/infinite/InfiniteStore.h"
#include "game/play/GameHead.h"
#include "game/settings/SettingDialog.h"

namespace manna::infinitetest {
namespace {

class InfiniteScreenTest : public InfiniteWorld {
protected:
    // Lets the bar run out of every life it has.
    void RunOutOfLives() {
        // One full bar for each life left is the longest the game can last without an answer; the
        // extra 0.1 s carries it past the last frame. HeartCount is read once, before the time
        // passes.
        Run(InfiniteTime::kFullTime * static_cast<float>(Timer().HeartCount) + 0.1f);
    }
    bool Shown(DialogBase& dialog) { return dialog.IsShown(); }
};

TEST_F(InfiniteScreenTest, AStreakScoresMoreAndAddsMoreTimeUntilAWrongAnswer) {
    InfiniteModeScene& screen = StartGame();
    struct Step {
        bool right;
        int score;    // in total, after the answer
        float added;  // seconds the answer changes the bar by
    };
    // Right answers in a row are worth 30, 40, then 50 points: 30, 70, 120. The wrong one scores
    // nothing, takes 2 s off the bar and resets the streak, so the last answer is worth 30 again
    // and gives 150.
    const std::vector<Step> steps = {
        {true, 30, 1}, {true, 70, 2}, {true, 120, 4}, {false, 120, -2}, {true, 150, 1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("answer " + std::to_string(i + 1));
        const Step& s = steps[i];
        // Set anew for each step: from 5 s, neither the largest gain here (4) nor the loss (2)
        // reaches an end of the bar, so the sum below is exact.
        Timer().CurrentTime = 5;
        int diamonds = data.Diamond();
        // Read before the tap, because a right answer pays this amount at once and a wrong one
        // pays nothing.
        int offered = screen.CurrentDiamond;
        Tap(screen.AnswerButton(s.right));
        EXPECT_FLOAT_EQ(Timer().CurrentTime, 5 + s.added);
        EXPECT_EQ(screen.CurrentScoreCount, s.score);
        EXPECT_EQ(Part<GameHead>()->TextLevel->text, std::to_string(s.score));
        EXPECT_EQ(data.Diamond(), diamonds + (s.right ? offered : 0));
        EXPECT_FALSE(screen.AnswerIsClick) << "one answer a statement";
        Run(1.2f);
        EXPECT_TRUE(screen.AnswerIsClick);
        EXPECT_GE(screen.CurrentDiamond, 2);
        EXPECT_LE(screen.CurrentDiamond, 5);
    }
    EXPECT_EQ(screen.ScoreAddNumber, 1);

    // The fourth right answer in a row adds 8 seconds, which a bar above 2 s cannot hold.
    for (int i = 0; i < 3; ++i) {
        Answer(screen, true);
    }
    // With so little on the bar, reaching the top shows a large gain, and the exact kFullTime
    // shows that the excess is cut off and not kept for later.
    Timer().CurrentTime = 3;
    Tap(screen.AnswerButton(true));
    EXPECT_FLOAT_EQ(Timer().CurrentTime, InfiniteTime::kFullTime);
    EXPECT_TRUE(Timer().FullHeadEffect->IsActiveSelf());
}

TEST_F(InfiniteScreenTest, TheBarCostsALifeEachTimeItEmptiesAndTheLastLifeEndsTheGame) {
    InfiniteModeScene& screen = StartGame();
    InfiniteTime& timer = Timer();
    Run(InfiniteTime::kFullTime);
    EXPECT_EQ(timer.HeartCount, 2);
    // Not compared with the full bar exactly, since the refilled bar may already have run for a
    // frame or so.
    EXPECT_GT(timer.CurrentTime, 9.0f);
    // Lives go from the right: of three hearts, the one at index 2 is the first to change its
    // sprite.
    EXPECT_EQ(timer.HeartImages[2]->sprite, timer.HeartSprites[1]);
    EXPECT_FALSE(timer.LightHeart->IsActiveSelf());

    // A wrong answer at 1.5 s empties the bar: the next frame costs a life.
    timer.CurrentTime = 1.5f;
    Tap(screen.AnswerButton(false));
    Run(gametest::kFrame);
    EXPECT_EQ(timer.HeartCount, 1);
    EXPECT_TRUE(timer.LightHeart->IsActiveSelf());
    // On the last life the highlighted heart stands in for the first plain one, which shows again
    // once that life is lost too.
    EXPECT_FALSE(timer.HeartImages[0]->GetNode()->IsActiveSelf());

    // Settings pause the bar; resuming runs it again.
    EXPECT_TRUE(timer.IsAnimating()) << "a running bar keeps the window drawing";
    screen.OpenSettings();
    float left = timer.CurrentTime;
    Run(3);
    EXPECT_FLOAT_EQ(timer.CurrentTime, left);
    EXPECT_FALSE(timer.IsAnimating());
    Dialog<SettingDialog>().OnClickBtResume();
    Run(1);
    EXPECT_LT(timer.CurrentTime, left);

    // One life is left, so this runs one full bar and a little more, longer than the partly used
    // bar can last.
    RunOutOfLives();
    EXPECT_TRUE(timer.TimeIsOver);
    EXPECT_TRUE(screen.GameIsOver);
    EXPECT_TRUE(timer.HeartImages[0]->GetNode()->IsActiveSelf());
    EXPECT_TRUE(Shown(Dialog<InfiniteAddLifePanel>()));
}

TEST_F(InfiniteScreenTest,
       TheExtraLifeIsOfferedOncePerGameAndEveryOtherEndingLeadsToTheFinalPanel) {
    // How the player leaves the offer. Paid alone brings the game back; the other five must end at
    // the final panel.
    enum class Ending { Paid, Failed, Closed, Refused, Skipped, Untouched };
    struct Case {
        const char* name;
        Ending ending;
    };
    for (Case c : std::vector<Case>{{"video paid", Ending::Paid},
                                    {"video failed", Ending::Failed},
                                    {"video closed early", Ending::Closed},
                                    {"no video ready", Ending::Refused},
                                    {"skipped", Ending::Skipped},
                                    {"left for 5 s", Ending::Untouched}}) {
        SCOPED_TRACE(c.name);
        ads.ready = c.ending != Ending::Refused;
        // The cases share one store. The paid case saves 100, and without this the 70 of the cases
        // after it would not be a record and would not be stored.
        store.DeleteKey(InfiniteStore::kHighScoreKey);
        InfiniteModeScene& screen = StartGame();
        // Two right answers in a row make 30 + 40 = 70, the score that the endings without a new
        // life must save.
        Answer(screen, true);
        Answer(screen, true);
        RunOutOfLives();
        auto& offer = Dialog<InfiniteAddLifePanel>();
        ASSERT_TRUE(offer.IsShown());
        switch (c.ending) {
            case Ending::Skipped:
                Tap(offer.BtSkip);
                break;
            case Ending::Untouched:
                Run(InfiniteAddLifePanel::kAutoSkipSeconds);
                break;
            default:
                Tap(offer.BtGet);
                // The offer waits for the video however long it takes.
                Run(InfiniteAddLifePanel::kAutoSkipSeconds + 1);
                // Refused matches none of these branches: with no video ready, the tap itself must
                // already have closed the offer.
                if (c.ending == Ending::Paid) {
                    ads.Pay();
                } else if (c.ending == Ending::Failed) {
                    ads.Fail();
                } else if (c.ending == Ending::Closed) {
                    ads.Close();
                }
                break;
        }
        auto& account = Dialog<InfiniteAccountPanel>();
        EXPECT_FALSE(offer.IsShown());
        if (c.ending != Ending::Paid) {
            EXPECT_TRUE(account.IsShown());
            EXPECT_EQ(store.GetInt(InfiniteStore::kHighScoreKey, 0), 70);
            // Waits through another whole auto-skip period, so a timer left running by the offer
            // would have gone off by now.
            Run(InfiniteAddLifePanel::kAutoSkipSeconds);
            EXPECT_TRUE(account.IsShown()) << "a stale auto-skip opened it again";
            continue;
        }
        // One highlighted life, the streak starts again at 30.
        EXPECT_FALSE(account.IsShown());
        EXPECT_FALSE(screen.GameIsOver);
        EXPECT_EQ(Timer().HeartCount, 1);
        EXPECT_TRUE(Timer().LightHeart->IsActiveSelf());
        Tap(screen.AnswerButton(true));
        // 70 + 30. Had the streak survived the lost lives, this third right answer would have been
        // worth 50 and given 120.
        EXPECT_EQ(screen.CurrentScoreCount, 100);
        Run(1.2f);
        // The second loss of every life goes straight to the final panel.
        RunOutOfLives();
        EXPECT_FALSE(offer.IsShown());
        EXPECT_TRUE(account.IsShown());
        EXPECT_EQ(store.GetInt(InfiniteStore::kHighScoreKey, 0), 100);
    }
}

TEST_F(InfiniteScreenTest, DropsTakeEffectOnlyWhenPaid) {
    InfiniteModeScene& screen = StartGame();
    data.SetPropTime(1);
    data.SetPropHint(0);
    data.SetDiamond(130);
    // The stock was changed behind the scene's back, so the drop buttons are redrawn here. In the
    // lists, 0 is the time drop, 1 the hint and 2 the skip; a drop with stock shows its count, one
    // without shows its price.
    screen.InitDropCount();
    EXPECT_TRUE(screen.DropCounts[0]->IsActiveSelf());
    EXPECT_FALSE(screen.DropPrices[0]->IsActiveSelf());
    EXPECT_EQ(screen.DropPriceTexts[1]->text, "120");

    Timer().CurrentTime = 3;
    Tap(screen.DropButtons[0]);
    // The time drop adds 5 s to the 3 on the bar. It is paid with the one unit in stock, so the
    // 130 diamonds stay whole for the hint.
    EXPECT_FLOAT_EQ(Timer().CurrentTime, 8);
    EXPECT_EQ(data.PropTime(), 0);
    EXPECT_FALSE(screen.DropCounts[0]->IsActiveSelf()) << "the stock is gone: the price shows";

    // The hint answers right for 120 diamonds and pays the statement's diamonds.
    int offered = screen.CurrentDiamond;
    Tap(screen.DropButtons[1]);
    EXPECT_EQ(screen.CurrentScoreCount, 30);
    // 130 - 120 = 10 left after the price, plus the diamonds of the statement, which the hint
    // earns like an answer by the player.
    EXPECT_EQ(data.Diamond(), 10 + offered);
    Run(1.2f);

    // Skipping costs 20: refused with fewer, and the statement stays.
    data.SetDiamond(19);
    const InfiniteLevelItem* before = screen.currentLevelItem;
    Tap(screen.DropButtons[2]);
    EXPECT_TRUE(screen.AnswerIsClick);
    EXPECT_EQ(screen.currentLevelItem, before);
    data.SetDiamond(20);
    Tap(screen.DropButtons[2]);
    // A paid skip blocks answers for a moment, just as an answer does, while the refused one above
    // left the statement open.
    EXPECT_FALSE(screen.AnswerIsClick);
    EXPECT_NE(screen.currentLevelItem, before);
    EXPECT_EQ(screen.CurrentScoreCount, 30);
    EXPECT_EQ(screen.ScoreAddNumber, 1) << "a skip keeps the streak";
}

TEST_F(InfiniteScreenTest, TheFinalPanelShowsTheDigitsAndTheBadgeOnlyForANewRecord) {
    Load("Plain");
    auto& panel = Dialog<InfiniteAccountPanel>();
    // Reads a number back from its digit images. The digit is the fifth character from the end of
    // the sprite name, just before a four-character extension: a name ending in "7.png" gives 7.
    // Images switched off are left out, so unused places do not count.
    auto shown = [](const std::vector<Image*>& images) {
        std::string digits;
        for (const Image* image : images) {
            if (image->GetNode()->IsActiveSelf()) {
                digits += image->sprite.substr(image->sprite.size() - 5, 1);
            }
        }
        return digits;
    };
    store.SetInt(InfiniteStore::kHighScoreKey, 12345);
    // The panel shows the best score from before this game, 12345, next to the new record, and
    // saves 123456 only for later visits.
    panel.ShowAccountPanel(123456, 42);
    EXPECT_EQ(shown(panel.CurrentScoreImages), "123456");
    EXPECT_EQ(panel.CurrentScoreImages.size(), 6u);
    EXPECT_EQ(shown(panel.HighScoreImages), "12345");
    EXPECT_EQ(shown(panel.DiamondImages), "42");
    EXPECT_TRUE(panel.HighScoreObject->IsActiveSelf());

    panel.ShowAccountPanel(123456, 0);
    EXPECT_EQ(shown(panel.HighScoreImages), "123456");
    // Zero still shows one digit instead of an empty row.
    EXPECT_EQ(shown(panel.DiamondImages), "0");
    EXPECT_FALSE(panel.HighScoreObject->IsActiveSelf()) << "equal to the best is no record";
}

TEST_F(InfiniteScreenTest, KeysAnswerTrueOrFalseAndBuyTheDrops) {
    struct Case {
        Key key;
        bool value;  // the answer the key gives
    };
    for (Case c : std::vector<Case>{
             {Key::T, true}, {Key::Digit1, true}, {Key::F, false}, {Key::Digit2, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        InfiniteModeScene& screen = StartGame();
        // The statement is drawn at random, so whether the key's answer is right has to be worked
        // out from the current one. A new game for each key keeps the expected score at 30 or 0.
        bool right = c.value == screen.CurrentAnswer;
        engine.Key(KeyEvent{c.key});
        EXPECT_FALSE(screen.AnswerIsClick);
        EXPECT_EQ(screen.CurrentScoreCount, right ? 30 : 0);
    }
    InfiniteModeScene& screen = StartGame();
    data.SetDiamond(500);
    data.SetPropTime(0);
    Timer().CurrentTime = 2;
    engine.Key(KeyEvent{Key::E});
    EXPECT_FLOAT_EQ(Timer().CurrentTime, 7);
    engine.Key(KeyEvent{Key::S});
    EXPECT_FALSE(screen.AnswerIsClick);
    // Two purchases of 20 diamonds: the time drop, as there is none in stock, and the skip. 500 -
    // 40 = 460.
    EXPECT_EQ(data.Diamond(), 460);
}

TEST_F(InfiniteScreenTest, OnceTheHomeButtonIsRegisteredExtraTimeIsPaidAsTheTimeDrop) {
    // The entries outlive a single screen, so they are emptied here for a known start and again at
    // the end, to keep the mode's button out of other tests.
    HomeEntries::Clear();
    // While the mode has no home button, extra time is paid out as 1004 instead; registering the
    // button below turns it back into the time drop 1001.
    EXPECT_EQ(ExtraTime::PaidAs(1001), 1004);
    InfiniteFeature::RegisterHomeEntry();
    const HomeEntries::Entry* entry = HomeEntries::Find(InfiniteFeature::kButton);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->shown()) << "the English content enables the mode";
    EXPECT_EQ(ExtraTime::PaidAs(1001), 1001);
    data.SetPropTime(0);
    EXPECT_EQ(ExtraTime::Grant(data, 2), PropType::Time);
    EXPECT_EQ(data.PropTime(), 2);
    HomeEntries::Clear();
}

}  // namespace
}  // namespace manna::infinitetest
