// The answer board on an empty screen: layout of two to four answers, the shuffle, the locked
// reveal, and the hint and delete props with their three ways to pay.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/Text.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/LevelConfig.h"
#include "game/core/LevelItem.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/AnswerTextSize.h"
#include "game/play/NoPropDialog.h"
#include "game/play/ThemeDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

// Puts a lone answer board into the "Plain" scene, with a fake host that records what the board
// reports. Tests set the cursor, show a question and move time forward by hand with Run, so an
// animation advances by the seconds a test asks for.
class BoardsTest : public PlayWorld {
protected:
    BoardsTest() {
        Load("Plain");
        // The host is in the screen context before the board's layout is loaded and added to the
        // scene, so it is already there when the board joins.
        ScreenContext::Of(Scene())->Provide<BoardHost>(host, Scene());
        auto board = LayoutLoader::instance->Load(AnswerBoard::kLayout);
        EXPECT_TRUE(board) << board.error;
        Scene().AddChild(std::move(board.root));
        EXPECT_NE(Part<AnswerBoard>(), nullptr);
    }

    AnswerBoard& Board() { return *Part<AnswerBoard>(); }
    FakeBoardHost host;
    // The buttons in use, in AnswerList order and not in screen order. A shuffle shows in their y
    // positions, so callers that care about places must read those.
    std::vector<AnswerItem*> Shown() {
        std::vector<AnswerItem*> shown;
        for (AnswerItem* item : Board().AnswerList) {
            if (item->GetNode()->IsActiveSelf()) {
                shown.push_back(item);
            }
        }
        return shown;
    }
    // Skips answers a prop has already marked, and returns null when none is left. Callers use the
    // result unchecked, so they ask right after a fresh showing.
    AnswerItem* FirstWith(bool right) {
        for (AnswerItem* item : Shown()) {
            if (item->IsRight() == right && !item->m_bHint) {
                return item;
            }
        }
        return nullptr;
    }
    // Shows question `order` of chapter 1 level `level` and lets the entrance finish.
    void ShowQuestion(int level, int order, bool replay) {
        // The chapter and level reach the board only through the cursor, so it has to be set
        // before Show.
        SetCursor(1, level);
        Board().Show(0, order, replay);
        Run(0.7f);
    }
    // Needs an existing question of chapter 1, as the looked-up item is used without a null check.
    int Answers(int level, int order) {
        return static_cast<int>(data.GetLevelData(1, level, order)->Answer.size());
    }
};

TEST_F(BoardsTest, ShowsAsManyButtonsAsAnswersAtTheirPlaces) {
    struct Case {
        int level, order;
        std::vector<float> ys;  // the places, top first
    };
    // 1-1-3 cut to two answers (every shipped question has more), 1-3-1 three, 1-1-1 four.
    struct Restore {
        DataManager& data;
        const LevelConfig* shipped;
        // Runs even when a failed ASSERT leaves the test early, so data does not go on pointing at
        // the local copy of the levels.
        ~Restore() { data.LevelAsset = shipped; }
    } restore{data, data.LevelAsset};
    LevelConfig levels = *restore.shipped;
    // Index 2 is the third question of level 1. Cutting from the end keeps the first answer, which
    // is the right one.
    levels.LevelList[2].Answer.resize(2);
    data.LevelAsset = &levels;
    for (Case c :
         {Case{1, 3, {300, 160}}, Case{3, 1, {347, 234, 125}}, Case{1, 1, {347, 234, 121, 8}}}) {
        SCOPED_TRACE(std::to_string(c.level) + "_" + std::to_string(c.order));
        ASSERT_EQ(Answers(c.level, c.order), static_cast<int>(c.ys.size()));
        // Round 0 is a replay with a fixed order; the seven after it are shuffled showings of the
        // same question.
        for (int round = 0; round < 8; ++round) {
            ShowQuestion(c.level, c.order, round == 0);
            std::vector<AnswerItem*> shown = Shown();
            ASSERT_EQ(shown.size(), c.ys.size());
            std::vector<float> ys;
            for (AnswerItem* item : shown) {
                ys.push_back(item->GetNode()->position.y);
                EXPECT_FLOAT_EQ(item->GetNode()->scale.x, 0.8f);
            }
            if (round == 0) {
                // A replay keeps the content order: the right answer on top.
                EXPECT_EQ(ys, c.ys);
                EXPECT_TRUE(shown[0]->IsRight());
                EXPECT_EQ(shown[0]->m_sWord, data.GetLevelData(1, c.level, c.order)->Answer[0]);
            }
            // Sorting the reversed range gives descending order: 234, 347, 125 becomes 347, 234,
            // 125. The comparison then holds for any shuffle that uses each place once, and fails
            // if two buttons share a place or one drifts away.
            std::sort(ys.rbegin(), ys.rend());
            EXPECT_EQ(ys, c.ys) << "the shuffle only swaps between the places";
        }
    }
}

TEST_F(BoardsTest, TheRevealLocksEveryButtonAndReportsAfterIt) {
    ShowQuestion(1, 1, false);
    AnswerItem* right = FirstWith(true);
    AnswerItem* wrong = FirstWith(false);
    Tap(right->BtSelf);
    for (AnswerItem* item : Shown()) {
        EXPECT_FALSE(item->BtSelf->interactable);
    }
    // The second tap must have no effect. The host's answers are compared with a single true
    // further down, so a reported wrong answer would show up there.
    Tap(wrong->BtSelf);
    // A prop during the reveal would answer a second time; it is not used, nor paid.
    data.SetPropHint(1);
    // Called directly on the board, so this tests the board's own refusal during a reveal and not
    // a disabled prop button.
    Board().Hint(nullptr, true);
    EXPECT_EQ(data.PropHint(), 1);
    EXPECT_THAT(host.answers, ::testing::ElementsAre(true));
    // The extra tenth of a second carries the run past the end of the reveal, so the result report
    // has had time to arrive.
    Run(AnswerItem::kRevealTotal + 0.1f);
    EXPECT_EQ(right->ImgSelf->sprite, Board().GetAnswerButtonSprite(ButtonType::Right));
    EXPECT_EQ(wrong->ImgSelf->sprite, Board().GetAnswerButtonSprite(ButtonType::Normal));
    // The screen hears of the flip and of the end of the reveal, once each.
    EXPECT_THAT(host.shown, ::testing::ElementsAre(true));
    EXPECT_THAT(host.results, ::testing::ElementsAre(true));
}

TEST_F(BoardsTest, AMissLightsTheRightAnswerAndKeepsTheWrongPickMarkedWrong) {
    const Color white{255, 255, 255, 255};
    // In the time-out round nothing is tapped, so ShowRightAnswer meets a board without a pick.
    // The button held in pick then falls into the last branch below and has to look like any other
    // wrong answer.
    for (bool picked : {true, false}) {
        SCOPED_TRACE(picked ? "wrong answer" : "time-out");
        ShowQuestion(1, 1, false);
        AnswerItem* pick = FirstWith(false);
        if (picked) {
            Tap(pick->BtSelf);
            Run(AnswerItem::kRevealTotal + 0.1f);
        }
        Board().ShowRightAnswer();
        Run(0.5f);
        for (AnswerItem* item : Shown()) {
            EXPECT_FALSE(item->BtSelf->interactable) << "no answer after the miss";
            if (item->IsRight()) {
                EXPECT_EQ(item->ImgSelf->sprite, Board().GetAnswerButtonSprite(ButtonType::Right));
                EXPECT_FLOAT_EQ(item->ImgHtip->GetNode()->alpha, 1);
                EXPECT_EQ(item->ImgSelf->color, white);
                EXPECT_FLOAT_EQ(item->GetNode()->scale.x, 0.8f) << "back at rest after the pop";
            } else if (picked && item == pick) {
                EXPECT_EQ(item->ImgSelf->sprite, Board().GetAnswerButtonSprite(ButtonType::Wrong));
                EXPECT_EQ(item->ImgSelf->color, white);
            } else {
                EXPECT_EQ(item->ImgSelf->sprite, Board().GetAnswerButtonSprite(ButtonType::Normal));
                EXPECT_NE(item->ImgSelf->color, white) << "the others dim";
            }
        }
        // The next showing starts clean.
        ShowQuestion(1, 1, true);
        for (AnswerItem* item : Shown()) {
            EXPECT_TRUE(item->BtSelf->interactable);
            EXPECT_FLOAT_EQ(item->ImgHtip->GetNode()->alpha, 0);
            EXPECT_FALSE(item->m_bPicked);
        }
    }
}

TEST_F(BoardsTest, TheAnswersOfAQuestionShareOneTextSize) {
    // The shipped questions are walked until each kind of board shows up, so the test does not
    // hang on one question's wording: answers at the layout's size, all shrunk together, and all
    // at the minimum with the long one wrapping.
    enum Kind { kKept, kShrunk, kAtMin };
    // The layout's size has to lie above the minimum, or no size could count as shrunk and the
    // walk could not find all three kinds.
    const int base = Board().m_nBaseTextSize;
    ASSERT_GT(base, AnswerTextSize::kMinSize);
    std::set<Kind> seen;
    // The stop condition is tested between chapters only, so a chapter once begun is walked to its
    // end. At most 40 x 4 x 3 = 480 boards are shown.
    for (int chapter = 1; chapter <= 40 && seen.size() < 3; ++chapter) {
        for (int level = 1; level <= 4; ++level) {
            SetCursor(chapter, level);
            for (int order = 1; order <= 3; ++order) {
                // No time is run after this, so the shared size has to be settled within Show
                // itself.
                Board().Show(0, order, true);
                int size = Board().m_nTextSize;
                SCOPED_TRACE(::testing::Message() << "chapter " << chapter << " level " << level
                                                  << " order " << order << " size " << size);
                ASSERT_GE(size, AnswerTextSize::kMinSize);
                ASSERT_LE(size, base);
                // The layout's size is tested first, then the minimum; whatever remains lies
                // strictly between the two, because the assertions above have bounded the range.
                seen.insert(size == base                       ? kKept
                            : size == AnswerTextSize::kMinSize ? kAtMin
                                                               : kShrunk);
                for (AnswerItem* item : Shown()) {
                    EXPECT_EQ(item->TextAnswer->fontSize, size) << item->m_sWord;
                    EXPECT_FALSE(item->TextAnswer->bestFit) << "no answer shrinks on its own";
                    EXPECT_TRUE(item->TextAnswer->wrap) << "at the minimum a long answer wraps";
                }
            }
        }
    }
    EXPECT_TRUE(seen.contains(kKept)) << "short answers keep the layout's size";
    EXPECT_TRUE(seen.contains(kShrunk)) << "one long answer shrinks all four";
    EXPECT_TRUE(seen.contains(kAtMin)) << "too long for one line even at the minimum";
}

TEST_F(BoardsTest, DeleteRemovesEachWrongAnswerOnceAndNeverTheRightOne) {
    ShowQuestion(1, 1, false);
    data.SetPropDeleteAnswer(5);
    std::set<AnswerItem*> deleted;
    // Four calls against three wrong answers: the first three each take one from the stock of five
    // and leave 2, and the fourth must change nothing.
    for (int i = 0; i < 4; ++i) {
        Board().Hint(nullptr, false);
    }
    for (AnswerItem* item : Shown()) {
        if (item->m_bHint) {
            deleted.insert(item);
            EXPECT_FALSE(item->IsRight());
            // A deleted answer stays on the board as an active button with faded text, which is
            // why Shown still returns it. Alpha 51 of 255 is one fifth.
            EXPECT_EQ(item->TextAnswer->color.a, 51);
        }
    }
    EXPECT_EQ(deleted.size(), 3u);
    EXPECT_EQ(data.PropDeleteAnswer(), 2) << "the fourth found nothing to delete and paid nothing";
    EXPECT_THAT(Events(), ::testing::Contains("asset:cost"));
}

TEST_F(BoardsTest, PropsPayFromStockThenDiamondsThenTheVideoAllowance) {
    struct Case {
        const char* name;
        bool isRight;
        int owned, diamonds, drops;
        bool applied;
        int wantOwned, wantDiamonds;
        bool wantOffer;
    };
    // The costs are read from the data, so the cases below sit right at the price whatever it is
    // set to: hint diamonds are just enough, hint - 1 is one short.
    const int hint = data.PropHintCost;
    const int del = data.PropDeleteCost;
    // Stock is spent before diamonds, as the case with 2 owned and 100 diamonds shows: it ends
    // with 1 and 100. With del + 5 diamonds and no stock, 5 remain. When neither covers the cost,
    // a remaining video drop leads to the offer, and with 0 drops nothing opens.
    for (Case c : {
             Case{"hint from stock, no diamonds", true, 1, 0, 3, true, 0, 0, false},
             Case{"hint from diamonds", true, 0, hint, 3, true, 0, 0, false},
             Case{"hint short of diamonds: the video offer", true, 0, hint - 1, 3, false, 0,
                  hint - 1, true},
             Case{"hint with nothing left", true, 0, hint - 1, 0, false, 0, hint - 1, false},
             Case{"delete from stock", false, 2, 100, 3, true, 1, 100, false},
             Case{"delete from diamonds", false, 0, del + 5, 3, true, 0, 5, false},
             Case{"delete with nothing left", false, 0, 0, 0, false, 0, 0, false},
         }) {
        SCOPED_TRACE(c.name);
        ShowQuestion(1, 1, false);
        if (c.isRight) {
            data.SetPropHint(c.owned);
        } else {
            data.SetPropDeleteAnswer(c.owned);
        }
        data.SetDiamond(c.diamonds);
        // Both allowances get the same value, so a case needs no separate column for the kind of
        // prop it uses.
        ads.hintDrops = ads.deleteDrops = c.drops;
        ads.videos.clear();
        int ended = 0;
        Board().Hint([&] { ++ended; }, c.isRight);
        std::vector<AnswerItem*> shown = Shown();
        // The same flag marks a hinted right answer and a deleted wrong one, so one check serves
        // both props.
        bool applied =
            std::any_of(shown.begin(), shown.end(), [](AnswerItem* item) { return item->m_bHint; });
        EXPECT_EQ(applied, c.applied);
        // The callback must have run by the time Hint returns when the prop was applied, and must
        // not run when it was refused or only led to the offer.
        EXPECT_EQ(ended, c.applied ? 1 : 0);
        EXPECT_EQ(c.isRight ? data.PropHint() : data.PropDeleteAnswer(), c.wantOwned);
        EXPECT_EQ(data.Diamond(), c.wantDiamonds);
        NoPropDialog* offer = nullptr;
        // The dialog may not exist yet, or may be left hidden from an earlier case, so finding its
        // node is not enough and IsShown decides.
        if (Node* node = Scene().Find(NoPropDialog::kLayout)) {
            offer = node->Get<NoPropDialog>();
        }
        EXPECT_EQ(offer && offer->IsShown(), c.wantOffer);
        if (offer) {
            // Closed here so that an offer from this case is not taken for one of the next.
            offer->Hide();
        }
        Run(AnswerItem::kRevealTotal + 0.1f);
    }
}

TEST_F(BoardsTest, AnswersReadOnEveryButtonFaceWhateverTheFontTheme) {
    // The font theme is offered for the board; the answers keep to it on a face where it reads
    // and take the most readable font theme where it does not (navy text on the blue face).
    const DataManagerTemplate& t = data.Settings();
    // The same index picks the button sprite and its face colour, so the two lists must be equally
    // long.
    ASSERT_EQ(t.ButtonFaceColor.size(), t.NormalSprites.size());
    ShowQuestion(1, 1, false);
    for (size_t button = 0; button < t.ButtonFaceColor.size(); ++button) {
        for (size_t font = 0; font < t.ThemeFontTextColor.size(); ++font) {
            SCOPED_TRACE(::testing::Message() << "button " << button << " font " << font);
            data.SetThemeButtonId(static_cast<int>(button));
            data.SetThemeFontId(static_cast<int>(font));
            Board().RefreshAnswerShow();
            const Color face = t.ButtonFaceColor[button];
            const bool reads = ThemeDialog::ContrastRatio(t.ThemeFontTextColor[font], face) >= 4.5f;
            // Taken even when the chosen font already reads well, so each face needs at least one
            // readable font theme; front() on an empty list would be undefined.
            const size_t best =
                static_cast<size_t>(ThemeDialog::ReadableFonts(t.ThemeFontTextColor, face).front());
            // A chosen font with a ratio of 5.0 is kept, while one with 3.0 gives way to the first
            // entry of the readable list.
            Color expected = t.ThemeFontTextColor[reads ? font : best];
            Color drawn = Shown().front()->TextAnswer->color;
            // Opacity is left out of the comparison; only red, green and blue have to match.
            drawn.a = expected.a;
            EXPECT_EQ(drawn, expected);
            EXPECT_GE(ThemeDialog::ContrastRatio(drawn, face), 4.5f);
        }
    }
}

}  // namespace
}  // namespace manna::playtest
